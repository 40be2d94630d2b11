// The library's version text and start-up banner
#ifndef DOVA_COMMON_VERSION_H
#define DOVA_COMMON_VERSION_H

namespace dova {

//! the library's version text, e.g. "0.1.0"
const char * library_version();

//! the start-up banner that agents print
const char * library_banner();

}  // namespace dova

#endif
