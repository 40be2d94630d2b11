// ViewWidth and ViewQuality: the view mode of the player
#include <dova/player/view_mode.h>

#include <dova/common/server_param.h>
#include <dova/player/see_state.h>

#include <algorithm>
#include <cstring>
#include <iostream>

// reports name this source the way every report of the library does
#define DOVA_VIEW_MODE_SOURCE "dova/player/view_mode"

namespace dova {

// Switch default covers WIDE as well as ILLEGAL and any unlisted number, so stepping past wide
// lands on ILLEGAL and further increments leave it there.
ViewWidth &
ViewWidth::operator++()
{
    switch ( M_width )
    {
    case NARROW: M_width = NORMAL; break;
    case NORMAL: M_width = WIDE; break;
    default: M_width = ILLEGAL; break;
    }
    return *this;
}

// Postfix form copies the current width before stepping and returns that copy, so the caller sees
// the old width.
ViewWidth
ViewWidth::operator++( int )
{
    const ViewWidth old = *this;
    ++( *this );
    return old;
}

ViewWidth &
ViewWidth::operator--()
{
    switch ( M_width )
    {
    case NARROW: M_width = ILLEGAL; break;
    case NORMAL: M_width = NARROW; break;
    case WIDE: M_width = NORMAL; break;
    // ILLEGAL and any other number wrap round to WIDE, so repeated decrements cycle through all
    // three widths.
    default: M_width = WIDE; break;
    }
    return *this;
}

ViewWidth
ViewWidth::operator--( int )
{
    const ViewWidth old = *this;
    --( *this );
    return old;
}

std::string
ViewWidth::toString() const
{
    switch ( M_width )
    {
    case NORMAL: return "normal";
    case WIDE: return "wide";
    case NARROW: return "narrow";
    default:
        break;
    }

    // The report names the source and line; the caller still gets a usable width name instead of
    // an empty text.
    std::cerr << DOVA_VIEW_MODE_SOURCE ":" << __LINE__
              << " unknown view width detected." << std::endl;
    return "normal";
}

ViewWidth
ViewWidth::parse( const char * msg )
{
    if ( msg )
    {
        // a text that merely begins with a name matches it ("narrow)")
        if ( ! std::strncmp( msg, "narrow", 6 ) ) return ViewWidth( NARROW );
        // Names are tried in this order and only their leading letters are compared, so a text
        // such as "normal)" taken straight from a server message still matches.
        if ( ! std::strncmp( msg, "normal", 6 ) ) return ViewWidth( NORMAL );
        if ( ! std::strncmp( msg, "wide", 4 ) ) return ViewWidth( WIDE );
    }

    std::cerr << DOVA_VIEW_MODE_SOURCE ":" << __LINE__
              << " view width parse error" << std::endl;
    return ViewWidth( ILLEGAL );
}

namespace {

/*
  a cone never covers more than the whole circle, nor less than nothing;
  parameters that give no number (steps of 0) give no cone
*/
double
bounded_view_angle( const double angle )
{
    // The negated comparison also catches NaN: with both steps 0 the rate is 0/0, the product is
    // NaN, and the result is 0 instead of NaN.
    if ( ! ( angle > 0.0 ) )
    {
        return 0.0;
    }
    return std::min( angle, 360.0 );
}

}  // namespace

double
ViewWidth::viewAngle( const ViewWidth & width )
{
    const ServerParam & param = ServerParam::instance();
    const double visible_angle = param.visibleAngle();

    if ( SeeState::synchSeeMode() )
    {
        // with synchronised sees the server scales the cone by the step ratio
        const double rate = static_cast< double >( param.simulatorStep() )
                            / static_cast< double >( param.sendStep() );
        switch ( width.type() )
        {
        case NARROW: return bounded_view_angle( visible_angle * rate );
        case NORMAL: return bounded_view_angle( ( visible_angle + visible_angle ) * rate );
        case WIDE: return bounded_view_angle( ( 3.0 * visible_angle ) * rate );
        default: break;
        }
    }
    else
    {
        // Without synchronised sees the visible angle is the normal width: 90 gives 45 narrow, 90
        // normal and 180 wide.
        switch ( width.type() )
        {
        case NORMAL: return bounded_view_angle( visible_angle );
        case WIDE: return bounded_view_angle( visible_angle + visible_angle );
        case NARROW: return bounded_view_angle( 0.5 * visible_angle );
        default: break;
        }
    }

    std::cerr << DOVA_VIEW_MODE_SOURCE ":" << __LINE__
              << "Unknown View Width" << std::endl;
    // An unknown width in either mode falls back to the unscaled visible angle, not the
    // synch-scaled normal angle.
    return bounded_view_angle( visible_angle );
}

std::string
ViewQuality::toString() const
{
    switch ( M_quality )
    {
    case HIGH: return "high";
    case LOW: return "low";
    default:
        break;
    }

    std::cerr << DOVA_VIEW_MODE_SOURCE ":" << __LINE__
              << " unknown view quality detected." << std::endl;
    return "high";
}

ViewQuality
ViewQuality::parse( const char * msg )
{
    if ( msg )
    {
        // Matching is by prefix, as in ViewWidth::parse.
        if ( ! std::strncmp( msg, "high", 4 ) ) return ViewQuality( HIGH );
        if ( ! std::strncmp( msg, "low", 3 ) ) return ViewQuality( LOW );
    }

    std::cerr << DOVA_VIEW_MODE_SOURCE ":" << __LINE__
              << " view quality parse error" << std::endl;
    return ViewQuality( ILLEGAL );
}

}  // namespace dova
