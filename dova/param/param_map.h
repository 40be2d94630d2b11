// ParamMap: the option entries and the option group that the parsers fill

/*!
  \file param_map.h
  \brief option entries and the option group that parsers fill.
*/

#ifndef DOVA_PARAM_PARAM_MAP_H
#define DOVA_PARAM_PARAM_MAP_H

#include <cassert>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dova {

/*!
  \class ParamEntity
  \brief one option: its names, its help text and how it reads its value.

  An entry never owns its variable; the registering object keeps it and
  must outlive every map that holds the entry.
*/
class ParamEntity {
private:
    std::string M_long_name;
    std::string M_short_name;
    std::string M_description;

protected:
    ParamEntity( const std::string & long_name,
                 const std::string & short_name,
                 const char * description );

public:
    virtual ~ParamEntity() = default;

    ParamEntity( const ParamEntity & ) = delete;
    ParamEntity & operator=( const ParamEntity & ) = delete;

    const std::string & longName() const { return M_long_name; }
    const std::string & shortName() const { return M_short_name; }
    const std::string & description() const { return M_description; }

    virtual bool isSwitch() const { return false; }

    /*!
      \brief convert the value text into the bound variable.
      \return false (the variable unchanged) when the text does not convert.
    */
    virtual bool analyze( const std::string & value_text ) = 0;

    /*!
      \brief as analyze, but a text that does not convert is not reported,
      for a caller that reports it with where the text came from.
    */
    virtual bool analyzeQuietly( const std::string & value_text ) { return analyze( value_text ); }

    virtual std::ostream & printFormat( std::ostream & os ) const;
    virtual std::ostream & printValue( std::ostream & os ) const = 0;
};

using ParamPtr = std::shared_ptr< ParamEntity >;

namespace param_detail {
// Conversions shared by the typed entries; they report failures themselves.
bool analyze_value( const std::string & text, int * value );
bool analyze_value( const std::string & text, double * value );
bool analyze_value( const std::string & text, std::string * value );
// ... and the same without the report
bool convert_value( const std::string & text, int * value );
bool convert_value( const std::string & text, double * value );
bool convert_value( const std::string & text, std::string * value );
std::ostream & print_value( std::ostream & os, const int & value );
std::ostream & print_value( std::ostream & os, const double & value );
std::ostream & print_value( std::ostream & os, const std::string & value );
}  // namespace param_detail

/*!
  \class ParamGeneric
  \brief an option that takes a value: int, double or string.
*/
template < typename ValueType >
class ParamGeneric
    : public ParamEntity {
private:
    ValueType * M_value_ptr;

public:
    ParamGeneric( const std::string & long_name,
                  const std::string & short_name,
                  ValueType * value_ptr,
                  const char * description = "" )
        : ParamEntity( long_name, short_name, description ),
          M_value_ptr( value_ptr )
    {
        assert( value_ptr );
    }

    bool analyze( const std::string & value_text ) override
    {
        return param_detail::analyze_value( value_text, M_value_ptr );
    }

    bool analyzeQuietly( const std::string & value_text ) override
    {
        return param_detail::convert_value( value_text, M_value_ptr );
    }

    std::ostream & printValue( std::ostream & os ) const override
    {
        return param_detail::print_value( os, *M_value_ptr );
    }
};

/*!
  \brief a bool option that takes one of the truth words.
*/
template <>
class ParamGeneric< bool >
    : public ParamEntity {
private:
    bool M_negate;  //!< the variable receives the inverse of the word given
    bool * M_value_ptr;

public:
    ParamGeneric( const std::string & long_name,
                  const std::string & short_name,
                  bool * value_ptr,
                  const char * description = "",
                  const bool negate = false )
        : ParamEntity( long_name, short_name, description ),
          M_negate( negate ),
          M_value_ptr( value_ptr )
    {
        assert( value_ptr );
    }

    bool analyze( const std::string & value_text ) override;
    bool analyzeQuietly( const std::string & value_text ) override;
    std::ostream & printValue( std::ostream & os ) const override;
};

/*!
  \struct BoolSwitch
  \brief registers a bool variable as a switch.
*/
struct BoolSwitch {
    bool * ptr_;
    explicit BoolSwitch( bool * ptr )
        : ptr_( ptr )
    {
        assert( ptr );
    }
};

/*!
  \struct NegateBool
  \brief registers a bool variable as a bool option that stores the inverse.
*/
struct NegateBool {
    bool * ptr_;
    explicit NegateBool( bool * ptr )
        : ptr_( ptr )
    {}
};

/*!
  \struct NegateSwitch
  \brief registers a bool variable as a switch that sets it to false.
*/
struct NegateSwitch {
    bool * ptr_;
    explicit NegateSwitch( bool * ptr )
        : ptr_( ptr )
    {}
};

/*!
  \class ParamSwitch
  \brief an option that takes no value.
*/
class ParamSwitch
    : public ParamEntity {
private:
    bool M_negate;
    bool * M_value_ptr;

public:
    ParamSwitch( const std::string & long_name,
                 const std::string & short_name,
                 bool * value_ptr,
                 const char * description = "" )
        : ParamEntity( long_name, short_name, description ),
          M_negate( false ),
          M_value_ptr( value_ptr )
    {
        assert( value_ptr );
    }

    ParamSwitch( const std::string & long_name,
                 const std::string & short_name,
                 NegateSwitch value,
                 const char * description = "" )
        : ParamEntity( long_name, short_name, description ),
          M_negate( true ),
          M_value_ptr( value.ptr_ )
    {
        assert( value.ptr_ );
    }

    bool isSwitch() const override { return true; }
    bool analyze( const std::string & value_text ) override;
    bool analyzeQuietly( const std::string & value_text ) override;
    std::ostream & printFormat( std::ostream & os ) const override;
    std::ostream & printValue( std::ostream & os ) const override;
};

/*!
  \class ParamMap
  \brief a named group of options.

  Register options in one chained expression:
  \code
  map.add()( "port", "p", &port, "server port" )
           ( "goalie", "g", dova::BoolSwitch( &goalie ), "" );
  \endcode
  The builder refers back to its map, so a map is neither copied nor moved.
*/
class ParamMap {
public:
    /*!
      \class Builder
      \brief chained registrar of the options of one map.
    */
    class Builder {
    private:
        ParamMap * M_param_map;

    public:
        explicit Builder( ParamMap * param_map )
            : M_param_map( param_map )
        {}

        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              int * value_ptr,
                              const char * description = "" );
        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              double * value_ptr,
                              const char * description = "" );
        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              std::string * value_ptr,
                              const char * description = "" );
        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              bool * value_ptr,
                              const char * description = "" );
        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              BoolSwitch value,
                              const char * description = "" );
        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              NegateBool value,
                              const char * description = "" );
        Builder & operator()( const std::string & long_name,
                              const std::string & short_name,
                              NegateSwitch value,
                              const char * description = "" );
    };

    using NameMap = std::map< std::string, ParamPtr, std::less<> >;

private:
    Builder M_builder;
    std::string M_group_name;
    std::vector< ParamPtr > M_parameters;  //!< registration order
    NameMap M_long_name_map;
    NameMap M_short_name_map;  //!< only entries with a short name

public:
    ParamMap();
    explicit ParamMap( const std::string & group_name );

    ParamMap( const ParamMap & ) = delete;
    ParamMap & operator=( const ParamMap & ) = delete;

    const std::string & groupName() const { return M_group_name; }
    const std::vector< ParamPtr > & parameters() const { return M_parameters; }
    const NameMap & longNameMap() const { return M_long_name_map; }

    //! the builder, to start a chained registration
    Builder & add() { return M_builder; }

    /*!
      \brief register one entry; a refused entry is reported and dropped.
      \return the map's builder in every case
    */
    Builder & add( ParamPtr param );

    void removeOption( const std::string & long_name );

    ParamPtr lookupLong( const std::string & long_name ) const;
    ParamPtr lookupShort( const std::string & short_name ) const;

    std::ostream & writeHelp( std::ostream & os,
                              const bool with_default = true ) const;
    std::ostream & writeValues( std::ostream & os ) const;
};

}  // namespace dova

#endif
