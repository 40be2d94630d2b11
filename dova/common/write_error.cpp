// write_error_text: the words for a failed write
#include <dova/common/write_error.h>

#include <cstring>

namespace dova {

const char *
write_error_text( const int error )
{
    return error != 0 ? std::strerror( error ) : "write error";
}

}  // namespace dova
