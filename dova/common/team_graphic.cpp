// TeamGraphic: a team's XPM logo cut into tiles of 8 x 8 pixels
#include <dova/common/team_graphic.h>

#include <dova/common/text_scan.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace dova {

namespace {

constexpr int TILE = TeamGraphic::TILE_SIZE;

/*!
  Reads the next double-quoted string of the stream into str; everything
  outside quotes is skipped. False at the end of the stream before the
  closing quote.
*/
bool
read_xpm_string( std::istream & is, std::string & str )
{
    // The string is cleared first; on failure it keeps whatever was read after an opening quote,
    // and the callers print that text in their error messages.
    str.clear();
    bool in_quote = false;
    char ch = 0;
    while ( is.get( ch ) )
    {
        if ( ch == '"' )
        {
            if ( in_quote )
            {
                return true;
            }
            in_quote = true;
        }
        else if ( in_quote )
        {
            str += ch;
        }
    }
    // The stream ended either before any quote or inside an unclosed one.
    return false;
}

bool
read_xpm_header( std::istream & is, std::vector<std::string> & lines, int * width, int * height, int * n_colors )
{
    std::string line;
    if ( ! read_xpm_string( is, line ) )
    {
        std::cerr << __FILE__ << ' ' << __LINE__ << ": (read_xpm_header) could not read xpm line. [" << line << "]"
                  << std::endl;
        return false;
    }

    // cpp is checked here but not returned; createXpmTiles parses this same header string again
    // from lines.
    int cpp = 0;
    if ( std::sscanf( line.c_str(), " %d %d %d %d ", width, height, n_colors, &cpp ) != 4 )
    {
        std::cerr << __FILE__ << ' ' << __LINE__ << ": (read_xpm_header) Illegal xpm header [" << line << "]"
                  << std::endl;
        return false;
    }

    // Example: a 256 x 64 image with one character per pixel passes if both sizes are within the
    // limits, while width 250 fails because it is not a multiple of TILE. Here the colour count
    // only has to be at least 1; createXpmTiles later rejects more than MAX_COLOR.
    if ( *width % TILE != 0 || *width > TeamGraphic::MAX_WIDTH || *height % TILE != 0
         || *height > TeamGraphic::MAX_HEIGHT || *n_colors < 1 || cpp != 1 )
    {
        std::cerr << __FILE__ << ' ' << __LINE__ << ": (read_xpm_header) Unsupported xpm data. [" << line << "]\n"
                  << " width=" << *width << " height=" << *height << " nr_colors=" << *n_colors << " cpp=" << cpp
                  << "\n  Width must be " << TILE << " x N and less then equal " << TeamGraphic::MAX_WIDTH
                  << "\n  Height must be " << TILE << " x N and less then equel " << TeamGraphic::MAX_HEIGHT
                  << "\n  The number of color must be less than equal " << TeamGraphic::MAX_COLOR
                  << "\n  And, cpp(characters per pixel) must be 1." << std::endl;
        return false;
    }

    // The header is stored unchanged as the first entry, so lines follows the in-memory XPM
    // layout: header, then colours, then rows.
    lines.push_back( line );
    return true;
}

bool
read_xpm_colors( std::istream & is, std::vector<std::string> & lines, const int n_colors )
{
    for ( int i = 0; i < n_colors; ++i )
    {
        std::string line;
        // An empty colour is refused here; createXpmTiles takes a colour's first character as its
        // pixel key.
        if ( ! read_xpm_string( is, line ) || line.empty() )
        {
            std::cerr << __FILE__ << ' ' << __LINE__ << ": (read_xpm_colors) Illegal xpm color [" << line << "]"
                      << std::endl;
            return false;
        }
        lines.push_back( line );
    }
    return true;
}

bool
read_xpm_body( std::istream & is, std::vector<std::string> & lines, const int width, const int height )
{
    for ( int i = 0; i < height; ++i )
    {
        std::string line;
        // With one character per pixel, each row must have exactly width characters.
        if ( ! read_xpm_string( is, line ) || static_cast<int>( line.length() ) != width )
        {
            std::cerr << __FILE__ << ' ' << __LINE__ << ": (read_xpm_body) Illegal xpm line [" << line << "]"
                      << std::endl;
            return false;
        }
        lines.push_back( line );
    }
    return true;
}

}  // namespace

TeamGraphic::XpmTile::XpmTile( const int width, const int height, const int cpp )
    : M_width( width ), M_height( height ), M_cpp( cpp )
{
    // A tile holds at most TILE rows, one per pixel line.
    M_data.reserve( TILE );
}

std::ostream &
TeamGraphic::XpmTile::print( std::ostream & os ) const
{
    // The header carries this tile's own colour count, followed by the quoted colours and rows,
    // which is the layout parse reads back.
    os << '"' << M_width << ' ' << M_height << ' ' << M_colors.size() << ' ' << M_cpp << '"';
    for ( const ColorPtr & color : M_colors )
    {
        os << " \"" << *color << '"';
    }
    for ( const std::string & row : M_data )
    {
        os << " \"" << row << '"';
    }
    return os;
}

TeamGraphic::TeamGraphic() : M_width( 0 ), M_height( 0 ), M_cpp( 1 ) {}

void
TeamGraphic::clear()
{
    M_width = 0;
    M_height = 0;
    M_cpp = 1;
    M_colors.clear();
    M_tiles.clear();
}

bool
TeamGraphic::readXpmFile( const char * file_path )
{
    std::ifstream fin( file_path );
    if ( ! fin.is_open() )
    {
        std::cerr << "Could not open the xpm file [" << file_path << "]" << std::endl;
        return false;
    }

    std::vector<std::string> lines;
    int width = 0;
    int height = 0;
    int n_colors = 0;
    if ( ! read_xpm_header( fin, lines, &width, &height, &n_colors ) || ! read_xpm_colors( fin, lines, n_colors )
         || ! read_xpm_body( fin, lines, width, height ) )
    {
        std::cerr << "Illegal xpm file [" << file_path << "]" << std::endl;
        return false;
    }

    // The pointers point into lines, which stays alive until createXpmTiles returns.
    std::vector<const char *> xpm;
    xpm.reserve( lines.size() );
    for ( const std::string & line : lines )
    {
        xpm.push_back( line.c_str() );
    }
    return createXpmTiles( xpm.data() );
}

bool
TeamGraphic::createXpmTiles( const char * const * xpm_data )
{
    // A null array, or one without a header, is rejected before sscanf reads the header.
    if ( ! xpm_data || ! xpm_data[0] )
    {
        return false;
    }

    int width = 0;
    int height = 0;
    int n_colors = 0;
    int cpp = 0;
    if ( std::sscanf( xpm_data[0], " %d %d %d %d ", &width, &height, &n_colors, &cpp ) != 4 || width <= 0
         || height <= 0 || n_colors <= 0 || cpp <= 0 )
    {
        std::cerr << "Illegal xpm header line [" << xpm_data[0] << "]" << std::endl;
        return false;
    }

    if ( width % TILE != 0 || width > MAX_WIDTH || height % TILE != 0 || height > MAX_HEIGHT || n_colors > MAX_COLOR
         || cpp != 1 )
    {
        std::cerr << "Unsupported xpm data. \n"
                  << "  width=" << width << " height=" << height << " nr_colors=" << n_colors << " cpp=" << cpp
                  << "\n  Width must be " << TILE << " x N and less then equal " << MAX_WIDTH << "\n  Height must be "
                  << TILE << " x N and less then equel " << MAX_HEIGHT
                  << "\n  The number of color must be less than equal " << MAX_COLOR
                  << "\n  And, characters per pixel must be 1." << std::endl;
        return false;
    }

    // Every colour and row pointer is checked before clear(), so a bad array leaves the current
    // graphic unchanged.
    for ( int i = 1; i <= n_colors; ++i )
    {
        if ( ! xpm_data[i] )
        {
            std::cerr << "Illegal xpm data. The number of color is not valid." << std::endl;
            return false;
        }
    }
    for ( int i = n_colors + 1; i <= n_colors + height; ++i )
    {
        if ( ! xpm_data[i] || static_cast<int>( std::strlen( xpm_data[i] ) ) != width )
        {
            std::cerr << "Illegal xpm data format." << std::endl;
            return false;
        }
    }

    clear();
    M_width = width;
    M_height = height;

    for ( int i = 1; i <= n_colors; ++i )
    {
        M_colors.push_back( std::make_shared<std::string>( xpm_data[i] ) );
    }

    // Rows start after the header and n_colors colour strings. For example, with 3 colours, rows
    // is xpm_data + 4.
    const char * const * rows = xpm_data + 1 + n_colors;
    for ( int y = 0; y * TILE < height; ++y )
    {
        for ( int x = 0; x * TILE < width; ++x )
        {
            // Because width and height are multiples of TILE, every tile here is a full TILE x
            // TILE. Example: width 32 gives x = 0 to 3, each 8 pixels wide.
            const int tile_width = std::min( TILE, width - TILE * x );
            const int tile_height = std::min( TILE, height - TILE * y );
            const Index index( x, y );
            if ( M_tiles.find( index ) != M_tiles.end() )
            {
                continue;
            }
            Ptr tile = std::make_shared<XpmTile>( tile_width, tile_height, 1 );
            for ( int row = TILE * y; row < TILE * y + tile_height; ++row )
            {
                // Copies tile_width characters, starting at column TILE * x, from image row row.
                tile->addData( std::string( rows[row] + TILE * x, tile_width ) );
            }
            M_tiles.emplace( index, tile );
        }
    }

    // a tile lists the colours whose pixel characters it uses, in image order
    for ( const ColorPtr & color : M_colors )
    {
        // An empty colour has no first character to match, so no tile lists it. Otherwise, with
        // one character per pixel, the first character is the pixel key.
        if ( color->empty() )
        {
            continue;
        }
        const char pixel = ( *color )[0];
        // The outer loop runs over M_colors, so each tile's colour list follows image order, even
        // though tiles are visited in index order.
        for ( Map::value_type & entry : M_tiles )
        {
            const std::vector<std::string> & data = entry.second->data();
            const bool used = std::any_of( data.begin(), data.end(), [pixel]( const std::string & row )
                                           { return row.find( pixel ) != std::string::npos; } );
            if ( used )
            {
                entry.second->addColor( color );
            }
        }
    }

    return true;
}

bool
TeamGraphic::parse( const char * msg )
{
    if ( ! msg )
    {
        return false;
    }

    char side = '?';
    int x = -1;
    int y = -1;
    int n_read = 0;
    // The message must start with side l or r and two non-negative tile indices; n_read marks
    // where the tile data begins.
    if ( scan_text( msg, "(team_graphic_%c ( %d %d %n ", &side, &x, &y, &n_read ) != 3
         || ( side != 'l' && side != 'r' ) || x < 0 || y < 0 || n_read == 0 )
    {
        return false;
    }

    // the first check also keeps 8x + 8 from overflowing
    if ( x >= MAX_WIDTH / TILE || y >= MAX_HEIGHT / TILE )
    {
        std::cerr << "Unsupported xpm tile index [" << x << "," << y << "]" << std::endl;
        return false;
    }

    const char * pos = msg + n_read;
    int width = 0;
    int height = 0;
    int n_colors = 0;
    int cpp = 0;
    n_read = 0;
    // A received tile must be exactly TILE x TILE with one character per pixel; its colour count
    // is not capped here.
    if ( scan_text( pos, " \" %d %d %d %d \" %n ", &width, &height, &n_colors, &cpp, &n_read ) != 4 || width != TILE
         || height != TILE || n_colors <= 0 || cpp != 1 || n_read == 0 )
    {
        std::cerr << "Illegal xpm header [" << pos << "]" << std::endl;
        return false;
    }
    pos += n_read;

    Ptr tile = std::make_shared<XpmTile>( TILE, TILE, 1 );
    // A string longer than 8191 characters fills buf, so the closing quote then fails to match,
    // n_read stays 0 and parse returns false.
    char buf[8192];

    for ( int i = 0; i < n_colors; ++i )
    {
        n_read = 0;
        if ( std::sscanf( pos, " \"%8191[^\"]\" %n ", buf, &n_read ) != 1 || n_read == 0 )
        {
            return false;
        }
        pos += n_read;

        // An identical colour string that is already known is shared rather than added again.
        ColorPtr color = findColor( buf );
        if ( ! color )
        {
            color = std::make_shared<std::string>( buf );
            M_colors.push_back( color );
        }
        tile->addColor( color );
    }

    for ( int i = 0; i < TILE; ++i )
    {
        n_read = 0;
        // width * cpp is 8 here, so every row must be exactly 8 characters.
        if ( std::sscanf( pos, " \"%8191[^\"]\" %n ", buf, &n_read ) != 1 || n_read == 0
             || std::strlen( buf ) != static_cast<std::size_t>( width * cpp ) )
        {
            return false;
        }
        pos += n_read;
        tile->addData( buf );
    }

    // The tile enters M_tiles only after all its rows have been read, so a failure partway leaves
    // M_tiles unchanged, though new colours stay in M_colors. emplace keeps any tile already at
    // this index, and true is still returned.
    M_tiles.emplace( Index( x, y ), tile );
    // The image size grows to cover the furthest tile received: tile (3, 1) makes it at least 32 x
    // 16.
    M_width = std::max( M_width, TILE * x + TILE );
    M_height = std::max( M_height, TILE * y + TILE );
    return true;
}

bool
TeamGraphic::isValid() const
{
    if ( M_colors.empty() || M_tiles.empty() || M_width <= 0 || M_height <= 0 || M_cpp != 1 )
    {
        return false;
    }

    int max_x = 0;
    int max_y = 0;
    for ( const Map::value_type & entry : M_tiles )
    {
        max_x = std::max( max_x, entry.first.first );
        max_y = std::max( max_y, entry.first.second );
    }
    // The tiles must fill the rectangle from (0, 0) to the largest indices. With largest indices
    // (3, 1), eight tiles are needed. Keys are unique and non-negative, so a matching count means
    // none is missing.
    return static_cast<std::size_t>( ( max_x + 1 ) * ( max_y + 1 ) ) == M_tiles.size();
}

std::ostream &
TeamGraphic::print( std::ostream & os ) const
{
    // Each tile is printed as one line, "(x y" followed by the tile's quoted strings and ")", in
    // index order.
    for ( const Map::value_type & entry : M_tiles )
    {
        os << '(' << entry.first.first << ' ' << entry.first.second << ' ';
        entry.second->print( os );
        os << ")\n";
    }
    return os;
}

TeamGraphic::ColorPtr
TeamGraphic::findColor( const std::string & color ) const
{
    // A linear search by exact string. It returns an empty pointer when nothing matches, and parse
    // then adds the colour.
    for ( const ColorPtr & c : M_colors )
    {
        if ( *c == color )
        {
            return c;
        }
    }
    return ColorPtr();
}

}  // namespace dova
