// ViewWidth and ViewQuality: the view mode of the player
#ifndef DOVA_PLAYER_VIEW_MODE_H
#define DOVA_PLAYER_VIEW_MODE_H

#include <string>

namespace dova {

/*!
  \brief the view width; the numbers identify the widths.
*/
class ViewWidth {
public:
    enum Type {
        NARROW = 60,
        NORMAL = 120,
        WIDE = 180,
        ILLEGAL = 0,
    };

private:
    Type M_width;

public:
    constexpr ViewWidth( const Type type = NORMAL )
        : M_width( type )
    {}

    constexpr Type type() const { return M_width; }

    constexpr bool operator==( const ViewWidth & other ) const { return M_width == other.M_width; }
    constexpr bool operator!=( const ViewWidth & other ) const { return M_width != other.M_width; }
    constexpr bool operator==( const Type type ) const { return M_width == type; }
    constexpr bool operator!=( const Type type ) const { return M_width != type; }
    friend constexpr bool operator==( const Type type, const ViewWidth & w ) { return w == type; }
    friend constexpr bool operator!=( const Type type, const ViewWidth & w ) { return w != type; }

    //! narrow -> normal -> wide -> illegal; illegal stays illegal
    ViewWidth & operator++();
    ViewWidth operator++( int );

    //! wide -> normal -> narrow -> illegal; illegal gives wide
    ViewWidth & operator--();
    ViewWidth operator--( int );

    //! "narrow", "normal" or "wide"; any other value reports and gives "normal"
    std::string toString() const;

    //! the width the text begins with; ILLEGAL (after a report) for none
    static ViewWidth parse( const char * msg );

    //! the view cone angle of the width in degrees (server parameters,
    //! synch_see mode), within [0, 360]
    static double viewAngle( const ViewWidth & width );
};

/*!
  \brief the view quality.
*/
class ViewQuality {
public:
    enum Type {
        HIGH = 0,
        LOW = 1,
        ILLEGAL = 2,
    };

private:
    Type M_quality;

public:
    constexpr ViewQuality( const Type type = HIGH )
        : M_quality( type )
    {}

    constexpr Type type() const { return M_quality; }

    constexpr bool operator==( const ViewQuality & other ) const { return M_quality == other.M_quality; }
    constexpr bool operator!=( const ViewQuality & other ) const { return M_quality != other.M_quality; }
    constexpr bool operator==( const Type type ) const { return M_quality == type; }
    constexpr bool operator!=( const Type type ) const { return M_quality != type; }
    friend constexpr bool operator==( const Type type, const ViewQuality & q ) { return q == type; }
    friend constexpr bool operator!=( const Type type, const ViewQuality & q ) { return q != type; }

    //! "high" or "low"; any other value reports and gives "high"
    std::string toString() const;

    //! the quality the text begins with; ILLEGAL (after a report) for none
    static ViewQuality parse( const char * msg );
};

}  // namespace dova

#endif
