// Tests of ParamMap
#include <dova/param/param_map.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each text is given to both an int entry and a double entry, and each must accept the whole text
// as one number or refuse it. Leading or trailing blanks, trailing junk, doubled signs, hex,
// overflow, inf and nan are all refused. A refused text must leave the bound variable as it was.
TEST( ParamMapTest, NumberRule )
{
    struct Case {
        const char * text;
        bool ok;
        double value;  // for the double entry; the int entry must match too when integral
        bool int_ok;
    };
    // "0.5" and "1e3" are refused by the int entry even though "1e3" is integral. "2147483648" is
    // one past the largest 32-bit int, so only the double entry takes it.
    const Case cases[] = {
        { "12", true, 12.0, true },
        { "-12", true, -12.0, true },
        { "+12", true, 12.0, true },
        { "0.5", true, 0.5, false },
        { ".5", true, 0.5, false },
        { "1e3", true, 1000.0, false },
        { "-0.004", true, -0.004, false },
        { "", false, 0.0, false },
        { " 12", false, 0.0, false },
        { "12 ", false, 0.0, false },
        { "12x", false, 0.0, false },
        { "+-1", false, 0.0, false },
        { "--1", false, 0.0, false },
        { "0x10", false, 0.0, false },
        { "1e999", false, 0.0, false },
        { "inf", false, 0.0, false },
        { "nan", false, 0.0, false },
        { "2147483647", true, 2147483647.0, true },
        { "2147483648", true, 2147483648.0, false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        // Both variables start at 7, so any store made by a refused analyze shows up as a changed
        // value.
        int i = 7;
        double d = 7.0;
        dova::ParamGeneric< int > ientry( "i", "", &i );
        dova::ParamGeneric< double > dentry( "d", "", &d );

        // Capture spans both analyze calls, so err holds the reports of the int entry and the
        // double entry together.
        testing::internal::CaptureStderr();
        const bool iok = ientry.analyze( c.text );
        const bool dok = dentry.analyze( c.text );
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ( c.ok, dok );
        EXPECT_EQ( c.int_ok, iok );
        // On refusal the variable must still hold 7. The cast of c.value is evaluated only when
        // int_ok is true, so values beyond the int range are never cast.
        EXPECT_DOUBLE_EQ( c.ok ? c.value : 7.0, d );
        EXPECT_EQ( c.int_ok ? static_cast< int >( c.value ) : 7, i );
        // Only texts the double entry refuses are checked for the report. The report quotes the
        // text in brackets after the two blanks of the literal.
        if ( ! c.ok )
        {
            EXPECT_NE( std::string::npos,
                       err.find( std::string( "bad lexical cast: source type value could not be"
                                              " interpreted as target  [" )
                                 + c.text + "]" ) );
        }
    }
}

// Bool entries accept exactly eight lower-case words, and a switch accepts the same words plus the
// empty text, which turns it on. With negate set, each entry stores the inverse of the word's
// meaning.
TEST( ParamMapTest, BoolAndSwitchWords )
{
    struct Case {
        const char * text;
        int bool_result;  // -1 refused, else the value stored
        int switch_result;  // the same for a switch
        bool bool_reports;
    };
    // In the empty-text row the bool refuses silently (no report), while the switch stores on.
    // "TRUE" and "Off" show that case matters.
    const Case cases[] = {
        { "true", 1, 1, false },
        { "on", 1, 1, false },
        { "1", 1, 1, false },
        { "yes", 1, 1, false },
        { "false", 0, 0, false },
        { "off", 0, 0, false },
        { "0", 0, 0, false },
        { "no", 0, 0, false },
        { "", -1, 1, false },
        { "TRUE", -1, -1, true },
        { "Off", -1, -1, true },
        { " on", -1, -1, true },
        { "2", -1, -1, true },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        // Every row runs twice, once plain and once negated. The expected stored value is the
        // word's meaning XOR negate.
        for ( const bool negate : { false, true } )
        {
            // b starts true and s starts false, so a refusal is checked against different starting
            // values for the two entries.
            const bool initial = true;
            bool b = initial;
            bool s = ! initial;
            dova::ParamGeneric< bool > bentry( "b", "", &b, "", negate );
            // Negation of a switch is chosen by the NegateSwitch wrapper, while the bool entry
            // takes a negate flag argument.
            std::unique_ptr< dova::ParamSwitch > sentry
                = ( negate
                        ? std::make_unique< dova::ParamSwitch >( "s", "", dova::NegateSwitch( &s ) )
                        : std::make_unique< dova::ParamSwitch >( "s", "", &s ) );

            testing::internal::CaptureStderr();
            const bool bok = bentry.analyze( c.text );
            const std::string berr = testing::internal::GetCapturedStderr();
            testing::internal::CaptureStderr();
            const bool sok = sentry->analyze( c.text );
            const std::string serr = testing::internal::GetCapturedStderr();

            EXPECT_EQ( c.bool_result >= 0, bok );
            // Example: "off" with negate gives (0 == 1) != true, so true is stored.
            EXPECT_EQ( c.bool_result < 0 ? initial : ( ( c.bool_result == 1 ) != negate ), b );
            EXPECT_EQ( c.switch_result >= 0, sok );
            EXPECT_EQ( c.switch_result < 0 ? ! initial : ( ( c.switch_result == 1 ) != negate ), s );

            if ( c.bool_reports )
            {
                EXPECT_NE( std::string::npos,
                           berr.find( std::string( " ***ERROR*** Unexpected value string: type bool. [" )
                                      + c.text + "]" ) );
                EXPECT_NE( std::string::npos,
                           serr.find( std::string( " ***ERROR*** Unexpected value string: type switch. [" )
                                      + c.text + "]" ) );
                // The bool report must start at the very first character of stderr with the source
                // prefix, so nothing may be printed before it.
                EXPECT_EQ( 0u, berr.find( "dova/param/param_map:" ) );
            }
            else
            {
                // Accepted words, and the empty text given to the bool, print nothing at all.
                EXPECT_EQ( "", berr );
                EXPECT_EQ( "", serr );
            }
        }
    }
}

// Refused registrations print a report and register nothing. Removal frees both the long and the
// short name for reuse.
TEST( ParamMapTest, RegistrationChecks )
{
    // d is shared by every refused row; no row is ever registered, so no two entries bind it.
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    dova::ParamMap map( "Group" );

    struct Refusal {
        std::string long_name;
        std::string short_name;
        const char * report;
    };
    map.add()( "alpha", "a", &a, "" )( "beta", "", &b, "" )( "gamma", "", &c, "" );

    // Each row breaks one rule in turn: a duplicate long name, a duplicate short name, an empty
    // long name, '=' in either name, and "-" as either name.
    const Refusal refusals[] = {
        { "alpha", "", "the option name [alpha] or [] has already been registered." },
        { "delta", "a", "the option name [delta] or [a] has already been registered." },
        { "", "x", "ParamMap::add(). Empty parameter name! parameter was not registered." },
        { "eq=name", "", "the option name [eq=name] or [] contains an illegal character '='." },
        { "epsilon", "=", "the option name [epsilon] or [=] contains an illegal character '='." },
        { "-", "", "'-' cannot be used as the option name." },
        { "zeta", "-", "'-' cannot be used as the option name." },
    };
    for ( const Refusal & r : refusals )
    {
        SCOPED_TRACE( r.long_name + "/" + r.short_name );
        testing::internal::CaptureStderr();
        map.add()( r.long_name, r.short_name, &d, "" );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( r.report ) ) << err;
        EXPECT_EQ( 0u, err.find( "dova/param/param_map:" ) ) << err;
    }
    // Both the parameter list and the long-name lookup stay at the three first entries, so a
    // refusal leaves neither half-filled.
    EXPECT_EQ( 3u, map.parameters().size() );
    EXPECT_EQ( 3u, map.longNameMap().size() );

    // Null targets, whether a plain pointer or wrapped in NegateSwitch, are each reported by their
    // option name. A null ParamPtr gets its own report.
    testing::internal::CaptureStderr();
    // clang-format off
    map.add()( "nullopt", "", static_cast< int * >( nullptr ), "" )
        ( "nullswitch", "", dova::NegateSwitch( nullptr ), "" );
    // clang-format on
    map.add( dova::ParamPtr() );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "***ERROR*** detected null pointer for the option nullopt\n" ) );
    EXPECT_NE( std::string::npos, err.find( "***ERROR*** detected null pointer for the option nullswitch\n" ) );
    EXPECT_NE( std::string::npos, err.find( "ParamMap::add(). detected null ParamPtr." ) );
    EXPECT_EQ( 3u, map.parameters().size() );

    // removal frees both names for a new entry
    map.removeOption( "alpha" );
    // Removing an unknown name must not disturb the map: the size drops by one, and only for
    // alpha.
    map.removeOption( "no_such_option" );
    EXPECT_FALSE( map.lookupLong( "alpha" ) );
    EXPECT_FALSE( map.lookupShort( "a" ) );
    EXPECT_EQ( 2u, map.parameters().size() );
    // Short name "a" belonged to alpha and can be registered again only because removal freed it.
    map.add()( "again", "a", &e, "" )( "more", "", &f, "" )( "most", "m", &g, "" );
    EXPECT_EQ( "again", map.lookupShort( "a" )->longName() );
    EXPECT_EQ( "most", map.lookupLong( "most" )->longName() );

    std::vector< std::string > order;
    for ( const dova::ParamPtr & p : map.parameters() ) order.push_back( p->longName() );
    // parameters() keeps registration order. Removing alpha drops it without reordering the rest,
    // and new entries are appended.
    EXPECT_EQ( ( std::vector< std::string >{ "beta", "gamma", "again", "more", "most" } ), order );
}

// writeValues prints "name<TAB>value" lines in registration order. Doubles use the stream's
// default six significant digits, so 0.1234567 prints as 0.123457. Strings are quoted, bools print
// as words, and switches print as on/off. Negated wrappers print the inverse of the stored value.
TEST( ParamMapTest, WriteValues )
{
    int i = 3;
    double d = 0.1234567;
    std::string s = "a b";
    bool b = true;
    bool nb = true;
    bool sw = false;
    bool nsw = false;
    dova::ParamMap map( "Values" );
    // clang-format off
    map.add()( "i", "", &i, "" )( "d", "", &d, "" )( "s", "", &s, "" )
        ( "b", "", &b, "" )( "nb", "", dova::NegateBool( &nb ), "" )
        ( "sw", "", dova::BoolSwitch( &sw ), "" )( "nsw", "", dova::NegateSwitch( &nsw ), "" );
    // clang-format on

    std::ostringstream os;
    map.writeValues( os );
    EXPECT_EQ( "i\t3\nd\t0.123457\ns\t\"a b\"\nb\ttrue\nnb\tfalse\nsw\toff\nnsw\ton\n", os.str() );
    // the bool words stay on for the stream
    os.str( "" );
    // After writeValues, false still prints as "false", so the stream is left with boolalpha set.
    os << false;
    EXPECT_EQ( "false", os.str() );
}

// Help puts a title line after a blank line, then one line per option. Switches show no "<Value>".
// An option with an empty description gets no padding and no trailing blank.
TEST( ParamMapTest, HelpListing )
{
    int port = 6000;
    bool goalie = false;
    std::string team = "Alpha";
    bool quiet = false;
    dova::ParamMap map( "Test options" );
    // clang-format off
    map.add()
        ( "port", "p", &port, "server port." )
        ( "goalie", "g", dova::BoolSwitch( &goalie ), "" )
        ( "team", "", &team, " the team name " )
        ( "quiet", "", dova::BoolSwitch( &quiet ),
          "a long text that needs more than one line, so that it wraps below the head"
          " of the option at the indentation of the description column." );
    // clang-format on

    std::ostringstream without;
    // "  --port [ -p ] <Value>" is 23 characters, and the other heads are padded to that width
    // plus one blank. A description is printed verbatim, including its own blanks, followed by one
    // blank. Continuation lines are indented to the description column.
    map.writeHelp( without, false );
    EXPECT_EQ( "\n"
               " Test options:\n"
               "  --port [ -p ] <Value> server port. \n"
               "  --goalie [ -g ]\n"
               "  --team <Value>         the team name  \n"
               "  --quiet               a long text that needs more than one line, so that it \n"
               "                        wraps below the head of the option at the indentation of \n"
               "                        the description column. \n",
               without.str() );

    std::ostringstream with;
    // With defaults, each head gains "(=value)": a number as written, a switch as on/off, a string
    // in quotes.
    map.writeHelp( with, true );
    const std::string text = with.str();
    EXPECT_NE( std::string::npos, text.find( "  --port [ -p ] <Value> (=6000) server port. \n" ) );
    EXPECT_NE( std::string::npos, text.find( "  --goalie [ -g ] (=off)\n" ) );
    EXPECT_NE( std::string::npos, text.find( "  --team <Value> (=\"Alpha\")      the team name  \n" ) );

    // no line ends beyond column 80 (plus the trailing blank)
    std::istringstream lines( text );
    std::string line;
    while ( std::getline( lines, line ) )
    {
        // 81 allows for the single blank written after the last word of each line.
        EXPECT_LE( line.size(), 81u ) << line;
    }
}

// The description column follows the widest head: a 30-character name gives a 42-character head,
// so the 13-character head of "y" is padded with 30 blanks. A map built without a name prints no
// title line, only the leading newline.
TEST( ParamMapTest, HelpWidthFollowsTheLongestHead )
{
    int v = 0;
    const std::string name( 30, 'x' );  // head "  --" + 30 + " <Value>" = 42
    dova::ParamMap map;
    map.add()( name, "", &v, "text" )( "y", "", &v, "text" );

    std::ostringstream os;
    map.writeHelp( os, false );
    EXPECT_EQ( "\n"
               "  --"
                   + name + " <Value> text \n"
                            "  --y <Value>"
                   + std::string( 43 - 13, ' ' ) + "text \n",
               os.str() );
}

}  // namespace
