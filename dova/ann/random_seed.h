// RandomSeed: the seeds of the process-wide generators of the networks and formations
#ifndef DOVA_ANN_RANDOM_SEED_H
#define DOVA_ANN_RANDOM_SEED_H

#include <cstdint>
#include <functional>
#include <random>

namespace dova {

/*!
  \brief where the process-wide generators of the networks and the
  randomly initialised formations take their seeds.

  By default a seed is the current calendar time in seconds. A program or a
  test that needs repeatable weights installs its own source; every
  generator then reseeds from it at its next draw.
*/
class RandomSeed {
public:
    typedef std::function< std::uint32_t() > Source;

    //! an empty source restores the clock
    static void setSource( const Source & source );

    //! one seed from the current source
    static std::uint32_t draw();

    //! changes whenever a source is installed
    static unsigned long generation();

    /*!
      \brief a generator that seeds itself at its first use and again after
      every change of the source.
    */
    class Generator {
    private:
        std::mt19937 M_engine;
        unsigned long M_generation;

    public:
        Generator()
            : M_generation( 0 )
        {}

        std::mt19937 & engine()
        {
            if ( M_generation != RandomSeed::generation() )
            {
                M_engine.seed( RandomSeed::draw() );
                M_generation = RandomSeed::generation();
            }
            return M_engine;
        }

        //! uniform in [lo, hi)
        double uniform( const double lo,
                        const double hi )
        {
            return std::uniform_real_distribution< double >( lo, hi )( engine() );
        }
    };
};

}  // namespace dova

#endif
