// FormationNetwork: the frame of the formations that keep a trained network per player
#ifndef DOVA_FORMATION_FORMATION_NETWORK_H
#define DOVA_FORMATION_FORMATION_NETWORK_H

#include <dova/formation/formation.h>

#include <functional>
#include <iosfwd>

namespace dova {

/*!
  \brief the frame of the formations that keep a trained network per
  player: the body's player lines, the training passes and the positions.

  The body is, for players 1 to 11, a line "player <unum> <symmetry>" and
  the player's entry lines, then "End". What an entry holds and which
  players have one is the method's.
*/
class FormationNetwork
    : public Formation {
public:
    //! the training of one player gives up after this many passes
    static constexpr int MAX_PASSES = 5000;

    ~FormationNetwork() override;

    void positions( const Vector2D & focus_point,
                    std::vector< Vector2D > & out ) const override;

protected:
    //! reports begin with the method's source path, e.g. "dova/formation/formation_bpn"
    explicit FormationNetwork( const char * source_path );

    //! the method's source path, a colon and the line number
    std::ostream & report( const int line ) const;

    //! reads the entry lines after the player line; false when they do not read
    virtual bool readEntry( const int unum,
                            const int symmetry,
                            std::istream & is )
        = 0;

    //! writes the entry lines after the player line
    virtual void writeEntry( const int unum,
                             std::ostream & os ) const = 0;

    bool readBody( std::istream & is ) override;
    std::ostream & writeBody( std::ostream & os ) const override;

    //! trains one player on one sample in the given pass; the error after the step
    typedef std::function< double( const formation::SampleData & sample,
                                   const int pass ) >
        TrainingStep;

    /*!
      \brief passes over the samples that hold the player until the largest
      error of a pass is below converged_error or MAX_PASSES were made, with
      the progress reports.
    */
    void trainPasses( const int unum,
                      const double converged_error,
                      const TrainingStep & step ) const;

private:
    const char * M_source_path;
};

}  // namespace dova

#endif
