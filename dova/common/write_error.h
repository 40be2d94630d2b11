// write_error_text: the words for a failed write
#ifndef DOVA_COMMON_WRITE_ERROR_H
#define DOVA_COMMON_WRITE_ERROR_H

namespace dova {

/*!
  \brief the system's words for error (an errno value), or "write error"
  when the failed write left none, as a stream may.
 */
const char * write_error_text( const int error );

}  // namespace dova

#endif
