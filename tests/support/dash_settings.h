// DashSetting: the kinds of server on which a player dashes backward
#ifndef DOVA_TESTS_SUPPORT_DASH_SETTINGS_H
#define DOVA_TESTS_SUPPORT_DASH_SETTINGS_H

#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dova_test {

//! how a server takes dashes
struct DashSetting {
    const char * name;
    const char * params;  //!< "(name value)" items of a server_param message
};

/*!
  \brief min_dash_power -100 (the old servers) and 0 (rcssserver 19, which
  takes no negative power), each with dash directions from -180 to 180 by
  steps of 1, 45 and 90, and forward only
 */
inline const std::vector< DashSetting > &
dashSettings()
{
    static const std::vector< DashSetting > settings = {
        { "negative powers, any direction by 1", "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)" },
        { "negative powers, any direction by 45", "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 45)" },
        { "negative powers, any direction by 90", "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 90)" },
        { "negative powers, forward only", "(min_dash_power -100)(min_dash_angle 0)(max_dash_angle 0)(dash_angle_step 1)" },
        { "no negative power, any direction by 1", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)" },
        { "no negative power, any direction by 45", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 45)" },
        { "no negative power, any direction by 90", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 90)" },
        { "no negative power, forward only", "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)(dash_angle_step 1)" },
    };
    return settings;
}

//! the built-in parameters, then the rates of rcssserver 19 and the setting
inline void
useDashSetting( const DashSetting & setting )
{
    dova::ServerParam::instance().setDefaults();
    const std::string msg = std::string( "(server_param (max_dash_power 100)(side_dash_rate 0.4)(back_dash_rate 0.7)" )
                            + setting.params + ")";
    ASSERT_TRUE( dova::ServerParam::instance().parse( msg.c_str(), 14.0 ) ) << msg;
}

}  // namespace dova_test

#endif
