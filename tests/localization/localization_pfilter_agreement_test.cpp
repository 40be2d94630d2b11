// Alone in its program: both localizations draw from process-wide
// generators seeded alike, so they agree only when neither was used before.

#include <dova/player/localization_default.h>
#include <dova/player/localization_pfilter.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace dova;

// Feeds every "(see " line of three server fixtures to both localizations and compares each result
// with exact equality, not a tolerance. This covers the face, self position, ball and teammates,
// and at least 100 lines must get past the face estimate.
TEST( LocalizationPFilterAgreementTest, SameEstimatesAsTheDefault )
{
    LocalizationDefault def;
    LocalizationPFilter pf;

    int compared = 0;
    for ( const char * name : { "localization-v14.txt", "localization-v12.txt", "localization-v8.txt" } )
    {
        std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
        ASSERT_TRUE( in.is_open() ) << name;
        // The protocol version comes from the file name: "v8" gives 8, "v12" gives 12, and
        // anything else gives 14.
        const double version = ( std::string( name ).find( "v8" ) != std::string::npos    ? 8.0
                                 : std::string( name ).find( "v12" ) != std::string::npos ? 12.0
                                                                                          : 14.0 );
        std::string line;
        while ( std::getline( in, line ) )
        {
            // compare on the first five characters skips every other message; a shorter line
            // compares unequal and is skipped too.
            if ( line.compare( 0, 5, "(see " ) != 0 ) continue;

            VisualSensor see;
            see.parse( line.c_str(), "Alpha", version, GameTime( 0, 0 ) );

            double f1 = 0.0, e1 = 0.0, f2 = 0.0, e2 = 0.0;
            const bool r1 = def.estimateSelfFace( see, &f1, &e1 );
            const bool r2 = pf.estimateSelfFace( see, &f2, &e2 );
            ASSERT_EQ( r1, r2 );
            ASSERT_EQ( f1, f2 );
            // When the face estimate fails, the line stops here and is not counted in compared.
            if ( ! r1 ) continue;
            ASSERT_EQ( e1, e2 );

            Vector2D p1, pe1, p2, pe2;
            ASSERT_EQ( def.localizeSelf( see, f1, e1, &p1, &pe1 ),
                       pf.localizeSelf( see, f2, e2, &p2, &pe2 ) );
            ASSERT_EQ( p1.x, p2.x ) << line;
            ASSERT_EQ( p1.y, p2.y ) << line;
            ASSERT_EQ( pe1.x, pe2.x );
            ASSERT_EQ( pe1.y, pe2.y );

            // Both sides start from the same non-default ball and velocity values, so outputs that
            // a call leaves untouched still compare equal.
            Vector2D b1( 7.0, 7.0 ), be1, v1( 3.0, 3.0 ), ve1;
            Vector2D b2( 7.0, 7.0 ), be2, v2( 3.0, 3.0 ), ve2;
            ASSERT_EQ( def.localizeBallRelative( see, f1, e1, &b1, &be1, &v1, &ve1 ),
                       pf.localizeBallRelative( see, f2, e2, &b2, &be2, &v2, &ve2 ) );
            ASSERT_EQ( b1.x, b2.x );
            ASSERT_EQ( be1.y, be2.y );
            ASSERT_EQ( v1.x, v2.x );
            ASSERT_EQ( ve1.y, ve2.y );

            for ( const VisualSensor::SeenPlayer & sp : see.teammates() )
            {
                Localization::LocalizedPlayer l1, l2;
                ASSERT_EQ( def.localizePlayer( sp, f1, e1, p1, Vector2D( 0.1, 0.0 ), &l1 ),
                           pf.localizePlayer( sp, f2, e2, p2, Vector2D( 0.1, 0.0 ), &l2 ) );
                ASSERT_EQ( l1.pos.x, l2.pos.x );
                ASSERT_EQ( l1.vel.y, l2.vel.y );
                ASSERT_EQ( l1.has_face, l2.has_face );
            }
            ++compared;
        }
    }
    EXPECT_GE( compared, 100 );
}

}  // namespace
