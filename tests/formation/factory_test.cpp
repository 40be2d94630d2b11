// Tests of the registry from a name to the creators of a class
#include <dova/formation/factory.h>
#include <dova/formation/formation.h>
#include <dova/formation/formation_bpn.h>
#include <dova/formation/formation_cdt.h>
#include <dova/formation/formation_dt.h>
#include <dova/formation/formation_knn.h>
#include <dova/formation/formation_ngnet.h>
#include <dova/formation/formation_rbf.h>
#include <dova/formation/formation_sbsp.h>
#include <dova/formation/formation_static.h>
#include <dova/formation/formation_uva.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace {

// Base gives each created object an id, so a test can tell which creator ran: First answers 1 and
// Second answers 2.
struct Base {
    virtual ~Base() = default;
    virtual int id() const = 0;
};

struct First : Base {
    int id() const override { return 1; }
};

struct Second : Base {
    int id() const override { return 2; }
};

// Creator is a plain function that returns a new Base; the same creator type is keyed by string in
// StringFactory and by int in IntFactory.
typedef std::shared_ptr< Base > ( *Creator )();
typedef rcss::Factory< Creator, std::string > StringFactory;
typedef rcss::Factory< Creator, int > IntFactory;

std::shared_ptr< Base >
createFirst()
{
    return std::make_shared< First >();
}
std::shared_ptr< Base >
createSecond()
{
    return std::make_shared< Second >();
}

// newestCreator looks up the most recent creator for key, and newestId calls it and returns the
// object's id; 0 means no creator was found, since neither First nor Second answers 0.
int
newestId( const StringFactory & f,
          const std::string & key )
{
    Creator c = nullptr;
    return f.newestCreator( key, c ) ? c()->id() : 0;
}

TEST( FactoryTest, LaterRegistrationShadowsEarlierUntilRemoved )
{
    StringFactory f;
    const std::string key( "Sample" );

    // RegistrationHolder owns the AutoReger, so the registration lasts as long as the holder;
    // reset() or leaving the scope unregisters it.
    rcss::RegistrationHolder first( new rcss::AutoReger< StringFactory >( f, &createFirst, key ) );
    EXPECT_EQ( 1, newestId( f, key ) );

    {
        // A second creator under the same key shadows the first while it lives; its holder is
        // destroyed at the closing brace, and lookups then find createFirst again.
        rcss::RegistrationHolder second( new rcss::AutoReger< StringFactory >( f, &createSecond, key ) );
        EXPECT_EQ( 2, newestId( f, key ) );
    }
    EXPECT_EQ( 1, newestId( f, key ) );

    // Dropping the last holder removes the key itself, and size 0 shows that no empty entry is
    // left behind.
    first.reset();
    EXPECT_FALSE( f.contains( key ) );
    EXPECT_EQ( 0u, f.size() );
}

TEST( FactoryTest, LookupOfUnknownKeyInsertsNothing )
{
    StringFactory f;
    f.registerCreator( &createFirst, "Static" );

    Creator c = nullptr;
    // A failed lookup returns false and leaves c as nullptr, and the size stays 1, so looking up a
    // key never adds an entry.
    EXPECT_FALSE( f.newestCreator( "Unknown", c ) );
    EXPECT_EQ( nullptr, c );
    EXPECT_EQ( 1u, f.size() );

    // keys are case-sensitive
    EXPECT_FALSE( f.newestCreator( "static", c ) );

    // removing a key that is not there does nothing
    f.unregisterCreator( "Unknown" );
    EXPECT_EQ( 1u, f.size() );
    EXPECT_EQ( 1, newestId( f, "Static" ) );
}

TEST( FactoryTest, IntegerKeys )
{
    IntFactory f;
    static const int key = 52;
    {
        // A stack AutoReger registers for this block only, so key 52 is gone once the block ends.
        rcss::AutoReger< IntFactory > reg( f, &createSecond, key );
        Creator c = nullptr;
        ASSERT_TRUE( f.newestCreator( 52, c ) );
        EXPECT_EQ( 2, c()->id() );
        EXPECT_FALSE( f.newestCreator( 53, c ) );
    }
    EXPECT_FALSE( f.contains( 52 ) );
}

TEST( FactoryTest, FormationMethodsRegisterThemselves )
{
    dova::Formation::Creator c = nullptr;
    // This test registers nothing, so the creators it finds were already in creators() before it
    // ran.
    ASSERT_TRUE( dova::Formation::creators().newestCreator( "Static", c ) );
    ASSERT_TRUE( c() );
    EXPECT_EQ( "Static", c()->typeName() );

    ASSERT_TRUE( dova::Formation::creators().newestCreator( "DelaunayTriangulation", c ) );
    EXPECT_EQ( "DelaunayTriangulation", c()->typeName() );
}

TEST( FactoryTest, EveryMethodOfTheLibraryIsCreatedByItsTypeName )
{
    using namespace dova;
    // The fields are references bound to each class's NAME, so every case pairs the type name with
    // the expected class; typeid(*f) checks the dynamic class, not Formation.
    const struct {
        const std::string & name;
        const std::type_info & type;
    } cases[] = {
        { FormationBPN::NAME, typeid( FormationBPN ) },
        { FormationCDT::NAME, typeid( FormationCDT ) },
        { FormationDT::NAME, typeid( FormationDT ) },
        { FormationKNN::NAME, typeid( FormationKNN ) },
        { FormationNGNet::NAME, typeid( FormationNGNet ) },
        { FormationRBF::NAME, typeid( FormationRBF ) },
        { FormationSBSP::NAME, typeid( FormationSBSP ) },
        { FormationStatic::NAME, typeid( FormationStatic ) },
        { FormationUvA::NAME, typeid( FormationUvA ) },
    };
    for ( const auto & c : cases )
    {
        const Formation::Ptr f = Formation::createByName( c.name );
        // The streamed name shows which method failed.
        ASSERT_TRUE( f ) << c.name;
        EXPECT_EQ( c.type, typeid( *f ) ) << c.name;
        EXPECT_EQ( c.name, f->typeName() );
    }
}

}  // namespace
