// TrainerOptions: the trainer's settings
#include <dova/trainer/trainer_options.h>

#include <dova/param/param_map.h>

namespace dova {

// Fills in the defaults at once, so the object is usable before any option is parsed.
TrainerOptions::TrainerOptions()
{
    setDefaults();
}

void
TrainerOptions::setDefaults()
{
    // Gives the fixed defaults: version 14.0, localhost on port 6001, compression -1, the eye on
    // and the ear off.
    M_team_name = "DUNKAR_base";
    M_version = 14.0;
    M_server_wait_seconds = 5;
    M_host = "localhost";
    M_port = 6001;
    M_compression = -1;
    M_use_eye = true;
    M_use_ear = false;
}

// Each option is bound to a member's address, so parsing overwrites the defaults in place. This
// object must therefore outlive any use of param_map.
void
TrainerOptions::buildOptionGroup( ParamMap & param_map )
{
    // clang-format off
    param_map.add()
        ( "team_name", "t", &M_team_name, "" )
        ( "version", "v", &M_version, "" )
        ( "server_wait_seconds", "", &M_server_wait_seconds, "" )
        ( "host", "h", &M_host, "" )
        ( "port", "p", &M_port, "" )
        ( "compression", "", &M_compression, "" )
        ( "use_eye", "", &M_use_eye, "" )
        ( "use_ear", "", &M_use_ear, "" );
    // clang-format on
}

}  // namespace dova
