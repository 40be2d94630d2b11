// Tests of the version text and the banner
#include <dova/common/version.h>

#include <gtest/gtest.h>

#include <string>

TEST( Version, BannerNamesTheVersion )
{
    const std::string banner = dova::library_banner();
    EXPECT_NE( banner.find( dova::library_version() ), std::string::npos );
}
