// Runs a libFuzzer entry point over every file of the given folders or
// files, so that the seed corpora run as ordinary tests without clang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Declared here and defined by whichever fuzz target this file is linked with.
extern "C" int LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size );

namespace {

// Reads one file whole and runs the entry point on it once. It returns 1 only when the file cannot
// be opened, because the entry point's result is never examined.
int
run_file( const std::filesystem::path & path )
{
    std::ifstream in( path, std::ios::binary );
    if ( ! in )
    {
        std::fprintf( stderr, "cannot open %s\n", path.c_str() );
        return 1;
    }
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration.
    const std::vector<char> bytes( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    LLVMFuzzerTestOneInput( reinterpret_cast<const std::uint8_t *>( bytes.data() ), bytes.size() );
    return 0;
}

}  // namespace

int
main( int argc, char ** argv )
{
    int failures = 0;
    int count = 0;
    for ( int i = 1; i < argc; ++i )
    {
        const std::filesystem::path arg( argv[i] );
        if ( std::filesystem::is_directory( arg ) )
        {
            // Folders are walked recursively, and only regular files count as inputs.
            for ( const auto & entry : std::filesystem::recursive_directory_iterator( arg ) )
            {
                if ( entry.is_regular_file() )
                {
                    failures += run_file( entry.path() );
                    ++count;
                }
            }
        }
        else
        {
            failures += run_file( arg );
            ++count;
        }
    }
    std::printf( "replayed %d inputs\n", count );
    // A failed exit means some file could not be opened. A crash inside the entry point ends the
    // process before this line is reached.
    return failures == 0 ? 0 : 1;
}
