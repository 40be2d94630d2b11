// Formation: the base of the methods that map the ball position to the players' positions
#ifndef DOVA_FORMATION_FORMATION_H
#define DOVA_FORMATION_FORMATION_H

#include <dova/formation/factory.h>
#include <dova/formation/sample_data.h>
#include <dova/geom/vector_2d.h>

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace dova {

/*!
  \brief a formation method: maps the ball position to the positions and
  role names of the eleven players.

  A formation file is a header line ("Formation <type name> [version]"),
  the method's own body and the samples section. Symmetry numbers: -1 a
  side player, 0 a center player, n the mirror image of player n.
*/
class Formation {
public:
    typedef std::shared_ptr< Formation > Ptr;
    typedef Ptr ( *Creator )();
    typedef rcss::Factory< Creator, std::string > Creators;

    //! role names are one word of at most this many characters
    static constexpr std::size_t MAX_ROLE_NAME_LENGTH = 127;

protected:
    int M_version;
    int M_symmetry_number[11];
    std::shared_ptr< formation::SampleDataSet > M_samples;

    Formation();

public:
    virtual ~Formation();

    Formation( const Formation & ) = delete;
    Formation & operator=( const Formation & ) = delete;

    static Creators & creators();

    //! by the newest creator registered under the type name; empty when unknown
    static Ptr createByName( const std::string & type_name );

    //! by the type name in the stream's header line; rewinds the stream
    static Ptr createFromStream( std::istream & is );

    //! the second word of the header line; rewinds the stream
    static std::string readTypeName( std::istream & is );

    int version() const { return M_version; }

    //! 0 for a number outside 1 to 11
    int symmetryNumber( const int unum ) const
    {
        return ( 1 <= unum && unum <= 11 ) ? M_symmetry_number[unum - 1] : 0;
    }

    const std::shared_ptr< formation::SampleDataSet > & samples() const { return M_samples; }

    virtual void makeDefaultRoles() = 0;
    virtual std::string typeName() const = 0;
    virtual void addRole( const int unum,
                          const std::string & role_name,
                          const int side_type )
        = 0;
    virtual void setRoleName( const int unum,
                              const std::string & role_name )
        = 0;
    virtual std::string roleName( const int unum ) const = 0;
    virtual Vector2D position( const int unum,
                               const Vector2D & focus_point ) const = 0;
    //! clears out and appends the positions of players 1 to 11
    virtual void positions( const Vector2D & focus_point,
                            std::vector< Vector2D > & out ) const = 0;
    virtual void train() = 0;

    bool load( std::istream & is );
    std::ostream & save( std::ostream & os ) const;

    void makeSide( const int unum );
    void makeCenter( const int unum );

    bool setMirror( const int unum,
                    const int mirrored_unum,
                    const std::string & role_name );

    //! the edit of a formation editor
    bool updateRole( const int unum,
                     const int symmetry_number,
                     const std::string & role_name );

public:
    /*
      Where the role-name operations of one method report, as "path:line":
      the texts are the method's own, only the places differ.
    */
    struct RoleReports {
        const char * path;
        int add_role_line;
        int side_type_line;
        const char * side_type_text;
        int set_role_line;
        int role_name_line;
    };

    /*
      Where the reader of a roles section reports, as "path:line:": the
      operation its texts name and the lines of its three reports.
    */
    struct RolesSectionReports {
        const char * path;
        const char * operation;
        int header_line;
        int role_line;
        int end_line;
    };

    //! addRole of the methods that keep one role name per player; false for a bad number
    bool addRoleWith( const RoleReports & where,
                      const int unum,
                      const std::string & role_name,
                      const int side_type );
    static void setRoleNameIn( std::string ( &names )[11],
                               const RoleReports & where,
                               const int unum,
                               const std::string & role_name );
    static std::string roleNameIn( const std::string ( &names )[11],
                                   const RoleReports & where,
                                   const int unum );

    //! a uniform number of our eleven
    static bool validUnum( const int unum )
    {
        return 1 <= unum && unum <= 11;
    }

protected:
    //! a center (0), side (negative) or mirror (the mirrored number) player of the role
    void setRoleBySymmetry( const int unum,
                            const std::string & role_name,
                            const int symmetry );

    //! "Begin Roles", a line "<unum> <role name> <symmetry>" per player, "End Roles"
    bool readRolesSection( std::istream & is,
                           const RolesSectionReports & where );
    std::ostream & writeRolesSection( std::ostream & os,
                                      const std::string ( &names )[11] ) const;

    /*!
      \brief the lines "<unum> <role name> <x> <y>" of players 1 to 11;
      other lines are passed over. Reports as "path:line", with the line
      given for a bad player line and for too few players.
    */
    static bool readHomeLines( std::istream & is,
                               const char * path,
                               const int bad_line_line,
                               const int count_line,
                               std::string ( &names )[11],
                               Vector2D ( &homes )[11] );

protected:
    //! the roles of the default 4-3-3: players 3, 5, 8 and 10 mirror 2, 4, 7 and 9
    void addDefaultRoles();

    //! the default 4-3-3 for the ball at the centre, added without its mirror
    void addDefaultSample();

    virtual bool readHeaderLine( std::istream & is );
    virtual bool readBody( std::istream & is ) = 0;
    virtual bool readSampleSet( std::istream & is );

    virtual std::ostream & writeHeaderLine( std::ostream & os ) const;
    virtual std::ostream & writeBody( std::ostream & os ) const = 0;
    virtual std::ostream & writeSampleSet( std::ostream & os ) const;

public:
    //
    // shared by the readers of the methods
    //

    //! an empty line, or one beginning with "#" or "//"
    static bool isCommentLine( const std::string & line );

    //! the next line that is not a comment line; false at the end
    static bool getNonCommentLine( std::istream & is,
                                   std::string & line );

    //! true when the role name fits the format
    static bool isValidRoleNameLength( const std::string & name )
    {
        return ! name.empty() && name.size() <= MAX_ROLE_NAME_LENGTH;
    }
};

}  // namespace dova

#endif
