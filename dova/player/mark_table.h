// MarkTable: the coach's marking assignments
#ifndef DOVA_PLAYER_MARK_TABLE_H
#define DOVA_PLAYER_MARK_TABLE_H

#include <array>
#include <cstdint>

namespace dova {

class WorldModel;

/*!
  \brief the coach's marking assignments: for each teammate a first and a
  second opponent to mark, 0 meaning none.
 */
class MarkTable {
public:
    class Entry {
    private:
        std::int32_t M_first;
        std::int32_t M_second;

    public:
        Entry()
            : M_first( 0 ),
              M_second( 0 )
        {}

        void clear() { M_first = M_second = 0; }

        std::int32_t first() const { return M_first; }
        std::int32_t second() const { return M_second; }
        void setFirst( const std::int32_t unum ) { M_first = unum; }
        void setSecond( const std::int32_t unum ) { M_second = unum; }
    };

private:
    const WorldModel & M_world;
    std::array< Entry, 11 > M_entries;  //!< index: uniform number - 1

public:
    explicit MarkTable( const WorldModel & world );

    void clear();

    //! replaces the table by the triples "< unum first second >" of a mark
    //! message; true when the whole text was well formed
    bool parse( const char * text );

    // out-of-range numbers, the own one before it is known included, have no target
    int firstTargetOfSelf() const;
    int secondTargetOfSelf() const;
    int firstTargetOf( const int unum ) const
    {
        return ( 1 <= unum && unum <= 11 ) ? M_entries[unum - 1].first() : 0;
    }
    int secondTargetOf( const int unum ) const
    {
        return ( 1 <= unum && unum <= 11 ) ? M_entries[unum - 1].second() : 0;
    }
};

}  // namespace dova

#endif
