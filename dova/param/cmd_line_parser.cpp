// CmdLineParser: fills option groups from the command line

/*!
  \file cmd_line_parser.cpp
  \brief command-line parser.
*/

#include <dova/param/cmd_line_parser.h>

#include <dova/param/param_map.h>

#include <algorithm>
#include <iostream>
#include <ostream>

namespace dova {

namespace {

// An argument counts if it starts with "--", or has at least two characters and starts with '-':
// "-" alone does not count, while "-x" and "-5" do.
bool
looks_like_option( const std::string & arg )
{
    return ( arg.compare( 0, 2, "--" ) == 0
             || ( arg.size() >= 2 && arg[0] == '-' ) );
}

}  // namespace

/*-------------------------------------------------------------------*/
CmdLineParser::CmdLineParser( const int argc,
                              const char * const * argv )
    : M_error_count( 0 )
{
    // With no argv nothing is kept, and parse returns true.
    if ( ! argv )
    {
        return;
    }

    // Index 0 is the program name.
    for ( int i = 1; i < argc; ++i )
    {
        if ( ! argv[i] )
        {
            continue;
        }

        const std::string arg = argv[i];
        // A lone "=", as in "--size = 3", is dropped so that the option and its value lie next to
        // each other.
        if ( arg == "=" )
        {
            continue;
        }

        const std::string::size_type pos = arg.find( '=' );
        // An argument is cut only when '=' is neither first nor last, the argument starts with
        // '-', and no quote comes before the '='. So "--size=3" becomes "--size" and an attached
        // "3", while "a=b", "--size=" and "-'x=y'" stay whole.
        if ( pos == std::string::npos
             || pos == 0
             || pos == arg.size() - 1
             || arg[0] != '-'
             || arg.find_first_of( "\"'" ) < pos )
        {
            M_args.push_back( Argument{ arg, false } );
            continue;
        }

        M_args.push_back( Argument{ arg.substr( 0, pos ), false } );
        M_args.push_back( Argument{ arg.substr( pos + 1 ), true } );
    }
}

/*-------------------------------------------------------------------*/
CmdLineParser::CmdLineParser( const std::list< std::string > & args )
    : M_error_count( 0 )
{
    for ( const std::string & a : args )
    {
        M_args.push_back( Argument{ a, false } );
    }
}

/*-------------------------------------------------------------------*/
bool
CmdLineParser::parse( ParamMap & param_map )
{
    std::list< Argument >::iterator it = M_args.begin();
    while ( it != M_args.end() )
    {
        const std::string & arg = it->text_;

        std::string name;
        ParamPtr param;
        if ( arg.compare( 0, 2, "--" ) == 0 )
        {
            name = arg.substr( 2 );
            // A bare "--" is reported but not counted as an error; it stays unconsumed, so parse
            // returns false.
            if ( name.empty() )
            {
                std::cerr << "***ERROR*** CmdLineParser. Empty parameter name" << std::endl;
                ++it;
                continue;
            }
            param = param_map.lookupLong( name );
        }
        else if ( arg.size() >= 2 && arg[0] == '-' )
        {
            name = arg.substr( 1 );
            param = param_map.lookupShort( name );
        }
        else
        {
            ++it;
            continue;
        }

        if ( ! param )
        {
            // another group may know it
            ++it;
            continue;
        }

        std::list< Argument >::iterator value_it = std::next( it );

        // A switch takes only a value attached with '='. A separate following argument is left
        // alone, so in "--verbose file" the word "file" stays positional.
        if ( param->isSwitch() )
        {
            // "--name=off" turns the switch off: its own attached value
            // is read with the switch words
            if ( value_it != M_args.end()
                 && value_it->attached_ )
            {
                if ( ! param->analyze( value_it->text_ ) )
                {
                    std::cerr << "***ERROR*** CmdLineParser. Invalid value. name=["
                              << name << "] value=[" << value_it->text_ << "]" << std::endl;
                    ++M_error_count;
                    // The option stays, and its value is examined next as an argument of its own;
                    // both remain, so this parse returns false.
                    it = value_it;
                    continue;
                }
                M_parsed_names.push_back( param->longName() );
                M_args.erase( it );
                it = M_args.erase( value_it );
                continue;
            }

            param->analyze( "" );
            M_parsed_names.push_back( param->longName() );
            it = M_args.erase( it );
            continue;
        }

        if ( value_it == M_args.end() )
        {
            // "--" is no form of a one-letter name: the long one is named
            std::cerr << "***ERROR*** CmdLineParser. No value for [--" << param->longName() << "]" << std::endl;
            ++M_error_count;
            break;
        }

        // The next argument is taken whatever it looks like: in "--size --quiet" the value is
        // "--quiet".
        if ( ! param->analyze( value_it->text_ ) )
        {
            std::cerr << "***ERROR*** CmdLineParser. Invalid value. name=["
                      << name << "] value=[" << value_it->text_ << "]" << std::endl;
            ++M_error_count;
            it = value_it;
            continue;
        }

        M_parsed_names.push_back( param->longName() );
        // Erasing the option leaves value_it valid in a list; erasing the value returns the
        // position after it, where the scan resumes.
        M_args.erase( it );
        it = M_args.erase( value_it );
    }

    // Recomputed from what is still left, so it describes only the latest parse; leftover options,
    // and values that look like options, are left out.
    M_positional_args.clear();
    for ( const Argument & a : M_args )
    {
        if ( ! looks_like_option( a.text_ ) )
        {
            M_positional_args.push_back( a.text_ );
        }
    }

    // True only when this parse and every earlier one together consumed all arguments, positional
    // ones included.
    return M_args.empty();
}

/*-------------------------------------------------------------------*/
int
CmdLineParser::timesParsed( const std::string & long_name ) const
{
    // Each consumption records the long name, so "-s" and "--size" count alike.
    return static_cast< int >( std::count( M_parsed_names.begin(),
                                           M_parsed_names.end(),
                                           long_name ) );
}

/*-------------------------------------------------------------------*/
void
CmdLineParser::writeUnparsed( std::ostream & os ) const
{
    for ( const Argument & a : M_args )
    {
        os << a.text_ << ' ';
    }
    os << std::flush;
}

}  // namespace dova
