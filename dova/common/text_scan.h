// Reading the numbers and fields of the server's text messages with range checks
#ifndef DOVA_COMMON_TEXT_SCAN_H
#define DOVA_COMMON_TEXT_SCAN_H

#include <array>
#include <cstddef>

namespace dova {

//! what stands where a message's integer should be
enum class IntegerRead {
    MISSING,  //!< no number at all
    OUT_OF_RANGE,  //!< a number outside the range asked for: a malformed message
    READ,  //!< a number to count on
};

/*!
  \brief reads a base-10 integer as strtol does: white space, an optional sign
  and digits ("+1" and "01" are 1).
  \param p the text; moved past the number only when it was read
  \param value set only when the result is READ
*/
IntegerRead read_integer( const char ** p, long min, long max, long & value );

//! where scan_text stores one conversion
class ScanTarget {
public:
    enum Kind {
        CHARS,  //!< %c, %Ns, %N[set]
        INT,  //!< %d, %n
        LONG,  //!< %ld
    };

    ScanTarget( char * p )
        : M_kind( CHARS ),
          M_ptr( p )
    {
    }
    ScanTarget( int * p )
        : M_kind( INT ),
          M_ptr( p )
    {
    }
    ScanTarget( long * p )
        : M_kind( LONG ),
          M_ptr( p )
    {
    }

    Kind kind() const { return M_kind; }
    void * ptr() const { return M_ptr; }

private:
    Kind M_kind;
    void * M_ptr;
};

//! scan_text with its targets in an array
int scan_text_targets( const char * text, const char * format, const ScanTarget * targets, std::size_t count );

/*!
  \brief sscanf for the server's messages, with every integer range checked.

  Understands white space (any amount, none included), ordinary characters,
  %c, %d, %ld, %Ns and %N[set] (a width is required) and %n. A number that
  does not fit its int (%d) or long (%ld) fails the conversion as a mismatch
  does, where sscanf's behaviour would be undefined. A conversion whose
  target has the wrong type, or one not understood, ends the scan.
  \return the count of assigned conversions (%n not counted)
*/
template < typename... Targets >
int
scan_text( const char * text, const char * format, Targets *... targets )
{
    const std::array< ScanTarget, sizeof...( Targets ) > array = { ScanTarget( targets )... };
    return scan_text_targets( text, format, array.data(), array.size() );
}

}  // namespace dova

#endif
