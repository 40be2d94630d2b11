// A team's logo as an XPM image cut into the 8 x 8 tiles that the coach
// protocol carries.
#ifndef DOVA_COMMON_TEAM_GRAPHIC_H
#define DOVA_COMMON_TEAM_GRAPHIC_H

#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dova {

/*!
  \brief an XPM team graphic held as tiles of 8 x 8 pixels.

  The image must be at most 256 x 64 pixels, both sizes multiples of 8, with
  1 to 256 colours and one character per pixel. Tiles are indexed by
  (column, row) counted from the top left; every walk over them goes column
  by column, top to bottom.
*/
class TeamGraphic {
public:
    static constexpr int TILE_SIZE = 8;
    static constexpr int MAX_WIDTH = 256;
    static constexpr int MAX_HEIGHT = 64;
    static constexpr int MAX_COLOR = 256;

    using ColorPtr = std::shared_ptr<std::string>;
    using Index = std::pair<int, int>;  //!< tile column x, tile row y

    //! one tile; its colour lines are the graphic's own strings, shared
    class XpmTile {
    private:
        int M_width;
        int M_height;
        int M_cpp;
        std::list<ColorPtr> M_colors;
        std::vector<std::string> M_data;

    public:
        XpmTile( const int width, const int height, const int cpp );

        int width() const { return M_width; }
        int height() const { return M_height; }
        int cpp() const { return M_cpp; }
        const std::list<ColorPtr> & colors() const { return M_colors; }
        const std::vector<std::string> & data() const { return M_data; }

        void addColor( const ColorPtr & color ) { M_colors.push_back( color ); }
        void addData( const std::string & row ) { M_data.push_back( row ); }

        //! the quoted header, colour lines and rows, separated by blanks
        std::ostream & print( std::ostream & os ) const;
    };

    using Ptr = std::shared_ptr<XpmTile>;
    using Map = std::map<Index, Ptr>;

private:
    int M_width;
    int M_height;
    int M_cpp;
    std::list<ColorPtr> M_colors;
    Map M_tiles;

public:
    TeamGraphic();

    //! back to the empty graphic
    void clear();

    /*!
      \brief reads an XPM file and cuts it into tiles.
      \return false, the graphic unchanged, for a missing or bad file
    */
    bool readXpmFile( const char * file_path );

    /*!
      \brief builds the graphic from XPM lines without quotes: the header,
      the colour lines, then the pixel rows.
      \return false, the graphic unchanged, for bad data
    */
    bool createXpmTiles( const char * const * xpm_data );

    /*!
      \brief adds the tile of one server team-graphic message; a tile at an
      index already held is kept.
      \return false for a message that is not a good tile
    */
    bool parse( const char * msg );

    //! whether the tiles form a complete rectangle of the image
    bool isValid() const;

    //! one line per tile: "(x y <tile>)"
    std::ostream & print( std::ostream & os ) const;

    //! the held colour line equal to color, or an empty pointer
    ColorPtr findColor( const std::string & color ) const;

    int width() const { return M_width; }
    int height() const { return M_height; }
    int cpp() const { return M_cpp; }
    const std::list<ColorPtr> & colors() const { return M_colors; }
    const Map & tiles() const { return M_tiles; }
};

}  // namespace dova

#endif
