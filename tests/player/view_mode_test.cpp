#include <dova/player/view_mode.h>

#include <gtest/gtest.h>

#include <string>

using dova::ViewQuality;
using dova::ViewWidth;

namespace {

// the report is "dova/player/view_mode:<line> <text>"
::testing::AssertionResult
reported( const std::string & err,
          const std::string & text )
{
    const std::string prefix = "dova/player/view_mode:";
    if ( err.compare( 0, prefix.size(), prefix ) != 0
         || err.size() < text.size() + 1
         || err.compare( err.size() - text.size() - 1, text.size(), text ) != 0
         || err.back() != '\n' )
    {
        return ::testing::AssertionFailure() << "report was [" << err << "]";
    }
    return ::testing::AssertionSuccess();
}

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
    for ( const Case & c : cases )
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ( c.width, ViewWidth::parse( c.text ) ) << c.text;
        EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() ) << c.text;
    }
}

TEST( ViewWidth, RejectsOtherTextsWithAReport )
{
    for ( const char * text : { "Narrow", "nar", "", "wid" } )
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ( ViewWidth::ILLEGAL, ViewWidth::parse( text ) ) << text;
        EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                               " view width parse error" ) ) << text;
    }

    ::testing::internal::CaptureStderr();
    EXPECT_EQ( ViewWidth::ILLEGAL, ViewWidth::parse( nullptr ) );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           " view width parse error" ) );
}

TEST( ViewWidth, TextsAndNumbers )
{
    EXPECT_EQ( "narrow", ViewWidth( ViewWidth::NARROW ).toString() );
    EXPECT_EQ( "normal", ViewWidth( ViewWidth::NORMAL ).toString() );
    EXPECT_EQ( "wide", ViewWidth( ViewWidth::WIDE ).toString() );
    EXPECT_EQ( 60, ViewWidth::NARROW );
    EXPECT_EQ( 120, ViewWidth::NORMAL );
    EXPECT_EQ( 180, ViewWidth::WIDE );
    EXPECT_EQ( 0, ViewWidth::ILLEGAL );
    EXPECT_EQ( ViewWidth::NORMAL, ViewWidth() );

    ::testing::internal::CaptureStderr();
    EXPECT_EQ( "normal", ViewWidth( ViewWidth::ILLEGAL ).toString() );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           " unknown view width detected." ) );
}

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
    EXPECT_EQ( ViewQuality::HIGH, ViewQuality::parse( "high low" ) );
    EXPECT_EQ( ViewQuality::LOW, ViewQuality::parse( "low)" ) );
    EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() );

    EXPECT_EQ( "high", ViewQuality( ViewQuality::HIGH ).toString() );
    EXPECT_EQ( "low", ViewQuality( ViewQuality::LOW ).toString() );
    EXPECT_EQ( 0, ViewQuality::HIGH );
    EXPECT_EQ( 1, ViewQuality::LOW );
    EXPECT_EQ( 2, ViewQuality::ILLEGAL );

    for ( const char * text : { "lo", "HIGH", "" } )
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ( ViewQuality::ILLEGAL, ViewQuality::parse( text ) ) << text;
        EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                               " view quality parse error" ) ) << text;
    }

    ::testing::internal::CaptureStderr();
    EXPECT_EQ( "high", ViewQuality( ViewQuality::ILLEGAL ).toString() );
    EXPECT_TRUE( reported( ::testing::internal::GetCapturedStderr(),
                           " unknown view quality detected." ) );
}

}  // namespace
