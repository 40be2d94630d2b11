// Tests of ViewWidth and ViewQuality
#include <dova/player/view_mode.h>

#include <dova/common/server_param.h>
#include <dova/player/see_state.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using dova::ViewQuality;
using dova::ViewWidth;

namespace {

// the report is "dova/player/view_mode:<line> <text>"
::testing::AssertionResult
reported( const std::string & err,
          const std::string & text )
{
    // The report must begin with this module prefix; whatever sits between the prefix and the
    // expected text, such as the line number, is not checked.
    const std::string prefix = "dova/player/view_mode:";
    // Example: "dova/player/view_mode:57 view width parse error\n" passes for text " view width
    // parse error". The length test comes before the tail compare, so err.size() - text.size() - 1
    // cannot wrap around when the report is shorter than the text.
    if ( err.compare( 0, prefix.size(), prefix ) != 0
         || err.size() < text.size() + 1
         || err.compare( err.size() - text.size() - 1, text.size(), text ) != 0
         || err.back() != '\n' )
    {
        // The captured report is echoed in brackets, so a failing case shows what was actually
        // printed.
        return ::testing::AssertionFailure() << "report was [" << err << "]";
    }
    return ::testing::AssertionSuccess();
}

// Only the leading name counts. Trailing text such as ")", "est" or " high)" is ignored, and a
// good parse prints nothing.
TEST( ViewWidth, ParsesTextsThatBeginWithAName )
{
    struct Case {
        const char * text;
        ViewWidth::Type width;
    };
    const Case cases[] = {
        { "narrow", ViewWidth::NARROW },
        { "narrow)", ViewWidth::NARROW },
        { "narrowest", ViewWidth::NARROW },
        { "normal high)", ViewWidth::NORMAL },
        { "wide", ViewWidth::WIDE },
    };
    // Stderr is captured afresh for each case, so one case's report cannot leak into the next
    // case's check.
    for ( const Case & c : cases )
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ( c.width, ViewWidth::parse( c.text ) ) << c.text;
        EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() ) << c.text;
    }
}

// Matching is case sensitive and needs the whole name. So "Narrow", the partial "nar" and "wid",
// and the empty text each give ILLEGAL plus a report.
TEST( ViewWidth, RejectsOtherTextsWithAReport )
{
    for ( const char * text : { "Narrow", "nar", "", "wid" } )
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ( ViewWidth::ILLEGAL, ViewWidth::parse( text ) ) << text;
        EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                               " view width parse error" ) )
            << text;
    }

    ::testing::internal::CaptureStderr();
    // A null pointer gets the same ILLEGAL result and the same report.
    EXPECT_EQ( ViewWidth::ILLEGAL, ViewWidth::parse( nullptr ) );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           " view width parse error" ) );
}

TEST( ViewWidth, TextsAndNumbers )
{
    EXPECT_EQ( "narrow", ViewWidth( ViewWidth::NARROW ).toString() );
    EXPECT_EQ( "normal", ViewWidth( ViewWidth::NORMAL ).toString() );
    EXPECT_EQ( "wide", ViewWidth( ViewWidth::WIDE ).toString() );
    // The enumerators carry the width in degrees, and ILLEGAL is 0.
    EXPECT_EQ( 60, ViewWidth::NARROW );
    EXPECT_EQ( 120, ViewWidth::NORMAL );
    EXPECT_EQ( 180, ViewWidth::WIDE );
    EXPECT_EQ( 0, ViewWidth::ILLEGAL );
    EXPECT_EQ( ViewWidth::NORMAL, ViewWidth() );

    ::testing::internal::CaptureStderr();
    // toString on ILLEGAL falls back to the normal text and reports the unknown width.
    EXPECT_EQ( "normal", ViewWidth( ViewWidth::ILLEGAL ).toString() );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           " unknown view width detected." ) );
}

// Increment stops at ILLEGAL after WIDE and stays there. Decrement from ILLEGAL comes back to
// WIDE, and below NARROW it gives ILLEGAL again. The postfix forms return the value from before
// the step.
TEST( ViewWidth, StepOperators )
{
    ViewWidth w( ViewWidth::NARROW );
    EXPECT_EQ( ViewWidth::NORMAL, ++w );
    EXPECT_EQ( ViewWidth::NORMAL, w++ );
    EXPECT_EQ( ViewWidth::WIDE, w );
    EXPECT_EQ( ViewWidth::ILLEGAL, ++w );
    EXPECT_EQ( ViewWidth::ILLEGAL, ++w );

    EXPECT_EQ( ViewWidth::WIDE, --w );
    EXPECT_EQ( ViewWidth::WIDE, w-- );
    EXPECT_EQ( ViewWidth::NORMAL, w );
    EXPECT_EQ( ViewWidth::NARROW, --w );
    EXPECT_EQ( ViewWidth::ILLEGAL, --w );
}

TEST( ViewQuality, ParsesAndPrints )
{
    ::testing::internal::CaptureStderr();
    // As with ViewWidth, only the leading name is read, so "high low" is HIGH and "low)" is LOW.
    EXPECT_EQ( ViewQuality::HIGH, ViewQuality::parse( "high low" ) );
    EXPECT_EQ( ViewQuality::LOW, ViewQuality::parse( "low)" ) );
    EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() );

    EXPECT_EQ( "high", ViewQuality( ViewQuality::HIGH ).toString() );
    EXPECT_EQ( "low", ViewQuality( ViewQuality::LOW ).toString() );
    // Unlike ViewWidth, these enumerators are plain indices 0, 1 and 2.
    EXPECT_EQ( 0, ViewQuality::HIGH );
    EXPECT_EQ( 1, ViewQuality::LOW );
    EXPECT_EQ( 2, ViewQuality::ILLEGAL );

    for ( const char * text : { "lo", "HIGH", "" } )
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ( ViewQuality::ILLEGAL, ViewQuality::parse( text ) ) << text;
        EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                               " view quality parse error" ) )
            << text;
    }

    ::testing::internal::CaptureStderr();
    // toString on ILLEGAL falls back to "high" and prints a report.
    EXPECT_EQ( "high", ViewQuality( ViewQuality::ILLEGAL ).toString() );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           " unknown view quality detected." ) );
}

}  // namespace

namespace {

TEST( ViewWidth, ViewAngleFromServerParameters )
{
    // default parameters: visible_angle 90
    ::testing::internal::CaptureStderr();
    // With visible_angle 90, the narrow angle is half of it, the normal angle equals it and the
    // wide angle is twice it.
    EXPECT_DOUBLE_EQ( 45.0, ViewWidth::viewAngle( ViewWidth( ViewWidth::NARROW ) ) );
    EXPECT_DOUBLE_EQ( 90.0, ViewWidth::viewAngle( ViewWidth( ViewWidth::NORMAL ) ) );
    EXPECT_DOUBLE_EQ( 180.0, ViewWidth::viewAngle( ViewWidth( ViewWidth::WIDE ) ) );
    EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() );

    ::testing::internal::CaptureStderr();
    // ILLEGAL gives the normal angle plus a report.
    EXPECT_DOUBLE_EQ( 90.0, ViewWidth::viewAngle( ViewWidth( ViewWidth::ILLEGAL ) ) );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           "Unknown View Width" ) );
}

// The synch_see flag and the server parameters are process-wide: change
// them in a child process only.
TEST( ViewWidthDeathTest, ViewAngleInSynchSeeMode )
{
    // The threadsafe style re-runs the test binary for the child, so the statement runs in a fresh
    // process and the synch-see and parameter changes end with it.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // The exit code carries the result: every check is folded into ok, and the child exits 0 only
    // if all of them hold. The empty pattern accepts any stderr. In synch-see mode the angles are
    // 60, 120 and 180, and the second check requires wide and narrow to stay the same after
    // visible_angle and send_step change.
    EXPECT_EXIT(
        {
            dova::SeeState::setSynchSeeMode();
            // simulator_step 100, send_step 150
            bool ok = std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::NARROW ) ) - 60.0 ) < 1.0e-9
                      && std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::NORMAL ) ) - 120.0 ) < 1.0e-9
                      && std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::WIDE ) ) - 180.0 ) < 1.0e-9;

            ok = ok && dova::ServerParam::instance().parse( "(server_param (visible_angle 60)(send_step 100))", 14.0 );
            ok = ok && std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::WIDE ) ) - 180.0 ) < 1.0e-9
                 && std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::NARROW ) ) - 60.0 ) < 1.0e-9;
            std::exit( ok ? 0 : 1 );
        },
        ::testing::ExitedWithCode( 0 ), "" );
}

TEST( ViewWidthDeathTest, ViewAngleFollowsVisibleAngle )
{
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // Outside synch-see mode the angles follow visible_angle: with 60, the narrow angle is 30 and
    // the wide angle is 120. A failed parse also makes the child exit 1.
    EXPECT_EXIT(
        {
            const bool parsed = dova::ServerParam::instance().parse( "(server_param (visible_angle 60))", 14.0 );
            const bool ok = parsed
                            && std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::NARROW ) ) - 30.0 ) < 1.0e-9
                            && std::fabs( ViewWidth::viewAngle( ViewWidth( ViewWidth::WIDE ) ) - 120.0 ) < 1.0e-9;
            std::exit( ok ? 0 : 1 );
        },
        ::testing::ExitedWithCode( 0 ), "" );
}

}  // namespace
