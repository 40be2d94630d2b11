// Tests of the compressors, the compressed file buffer and the streams
#include <dova/gz/gzcompressor.h>
#include <dova/gz/gzfilebuf.h>
#include <dova/gz/gzfilterstream.h>
#include <dova/gz/gzfstream.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// For out mode the string is "wb", followed by the level digit when it is 0 to 9 and a strategy
// letter (1 f, 2 h, 3 R, 0 none), as in zlib's gzopen modes. A level of -1 is left out. In mode
// gives "rb" and ignores level and strategy. A level of 10, in|out together, or neither in nor out
// gives "".
TEST( GzFileBuf, ModeStrings )
{
    struct Case {
        std::ios_base::openmode mode;
        int level;
        int strategy;
        const char * expected;
    };
    const std::ios_base::openmode in = std::ios_base::in;
    const std::ios_base::openmode out = std::ios_base::out;
    const Case cases[] = {
        { out, 6, 2, "wb6h" },
        { out, -1, 0, "wb" },
        { out, 10, 0, "" },
        { in | out, 6, 0, "" },
        { in, 9, 3, "rb" },
        { out, 0, 1, "wb0f" },
        { out, 9, 3, "wb9R" },
        { std::ios_base::binary, 1, 1, "" },
    };
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.expected, dova::gzfilebuf::makeModeString( c.mode, c.level, c.strategy ) );
    }
}

TEST( GzFileStream, NeverOpensAndFailsWrites )
{
    // The fixture file exists, yet the stream still fails, so gzifstream never opens files here.
    dova::gzifstream in( DOVA_TEST_DATA_DIR "/fixtures/rcg/game_v4.rcl" );
    EXPECT_TRUE( in.fail() );
    EXPECT_FALSE( in.is_open() );
    char c = 0;
    dova::gzifstream fresh;
    EXPECT_FALSE( fresh.get( c ) );

    // a stream that is not open must not swallow writes as a success
    dova::gzofstream out;
    // An unopened gzofstream starts good, and only the flush after the write sets badbit, so a
    // lost write is reported as a failure.
    EXPECT_TRUE( out.good() );
    out << "lost" << std::flush;
    EXPECT_TRUE( out.bad() );

    dova::gzfilebuf buf;
    // On a buffer that is not open, each operation reports failure: open returns nullptr, sputc
    // and sgetc give eof, sync gives -1 and seeking gives position -1.
    EXPECT_EQ( nullptr, buf.open( "x", std::ios_base::in ) );
    EXPECT_FALSE( buf.is_open() );
    EXPECT_EQ( std::char_traits< char >::eof(), buf.sputc( 'a' ) );
    EXPECT_EQ( std::char_traits< char >::eof(), buf.sgetc() );
    EXPECT_EQ( -1, buf.pubsync() );
    EXPECT_EQ( std::streampos( -1 ), buf.pubseekoff( 0, std::ios_base::beg ) );
}

// The filter streams copy bytes unchanged. write() with a count keeps the embedded NUL, and
// leaving the scope flushes the "def" still pending.
TEST( GzFilterStream, PassesBytesThrough )
{
    std::stringbuf target;
    {
        dova::gzofilterstream out( target );
        out.write( "a\0c", 3 );
        out.flush();
        EXPECT_EQ( std::string( "a\0c", 3 ), target.str() );
        out << "def";
    }
    // pending bytes are written out when the stream goes
    EXPECT_EQ( std::string( "a\0cdef", 6 ), target.str() );

    // Reading "xyz" through input buffers of 1, 2 and 8192 bytes must give the same text, followed
    // by eof, so refills across buffer boundaries lose nothing.
    for ( const std::size_t size : { 1u, 2u, 8192u } )
    {
        std::istringstream src( std::string( "xyz" ) );
        dova::gzifilterstream in( src, -1, size );
        std::string got;
        char c = 0;
        while ( in.get( c ) )
        {
            got += c;
        }
        EXPECT_EQ( "xyz", got ) << size;
        EXPECT_TRUE( in.eof() );
    }

    std::stringstream both;
    // A single gzfilterstream over a stringstream can both write and then read back the same text.
    dova::gzfilterstream io( both );
    io << "hello" << std::flush;
    std::string word;
    io >> word;
    EXPECT_EQ( "hello", word );
}

// compress and decompress return 0 and replace dest with a plain copy of their input, dropping the
// old content. A null pointer with length 0 leaves dest empty.
TEST( GzCompressor, CopiesItsInput )
{
    std::string dest = "old content";
    dova::GZCompressor c;
    EXPECT_EQ( 0, c.compress( "12345", 5, dest ) );
    EXPECT_EQ( "12345", dest );
    EXPECT_EQ( 0, c.setLevel( 9 ) );
    dova::GZDecompressor d;
    EXPECT_EQ( 0, d.decompress( "ab", 2, dest ) );
    EXPECT_EQ( "ab", dest );
    EXPECT_EQ( 0, d.decompress( nullptr, 0, dest ) );
    EXPECT_EQ( "", dest );
}

}  // namespace
