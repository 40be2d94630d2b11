// The fixed-point and field conversions of the binary game logs
#ifndef DOVA_RCG_UTIL_H
#define DOVA_RCG_UTIL_H

#include <dova/rcg/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dova {
namespace rcg {

/*
  Fixed point of the binary logs: a long real is the value times 65536 in
  32 bits, a short real the value times 16 in 16 bits; both in network
  order. A value beyond a long real's range is clamped (the unknown marker
  65536.0 is one); a 16-bit form keeps the low 16 bits.
*/
std::int32_t floatToNetLong( const float v );
float netLongToFloat( const std::int32_t v );
std::int32_t doubleToNetLong( const double v );
double netLongToDouble( const std::int32_t v );
std::int16_t floatToNetShort( const float v );
float netShortToFloat( const std::int16_t v );
std::int16_t doubleToNetShort( const double v );
double netShortToDouble( const std::int16_t v );
std::int16_t intToNetShort( const int v );
int netShortToInt( const std::int16_t v );
std::int16_t boolToNetShort( const bool v );
bool netShortToBool( const std::int16_t v );
std::int32_t netShortToNetLong( const std::int16_t v );
std::int16_t netLongToNetShort( const std::int32_t v );
//! a plain 32-bit integer in network order
std::int32_t intToNetInt32( const std::int32_t v );
std::int32_t netInt32ToInt( const std::int32_t v );

constexpr float DEG2RADF = 0.017453292f;
constexpr float RAD2DEGF = 57.295776f;

void toMessageRecord( const std::string & text, MessageRecord & rec );
void toTeamRecord( const TeamData & data, TeamRecord & rec );
void toTeamRecord( const std::string & name, const int score, TeamRecord & rec );
void toTeamData( const TeamRecord & rec, TeamData & data );
void toBallData( const BallRecord & rec, BallData & data );
void toBallData( const PositionRecord & rec, BallData & data );
void toPlayerRecord( const PlayerData & data, PlayerRecord & rec );
void toPlayerRecord( const PositionRecord & pos, PlayerRecord & rec );
void toPlayerData( const PlayerRecord & rec, PlayerData & data );
void toPlayerData( const PositionRecord & pos, PlayerData & data );
void toPositionRecord( const int side, const int unum, const PlayerRecord & rec, PositionRecord & pos );
void toShortShowRecord( const ShowData & show, ShortShowRecord & rec );
void toShortShowRecord( const ShowRecordV1 & v1, ShortShowRecord & rec );
void toFullShowRecord( const char playmode, const TeamData & left, const TeamData & right, const ShowData & show,
                       FullShowRecord & rec );
void toFullShowRecord( const ShowRecordV1 & v1, FullShowRecord & rec );
void toShowRecordV1( const char playmode, const TeamData & left, const TeamData & right, const ShowData & show,
                     ShowRecordV1 & rec );
void toShowRecordV1( const char playmode, const TeamData & left, const TeamData & right,
                     const ShortShowRecord & show, ShowRecordV1 & rec );
void toShowRecordV1( const FullShowRecord & full, ShowRecordV1 & rec );
void toShowData( const ShortShowRecord & rec, ShowData & show );
void toShowData( const FullShowRecord & rec, ShowData & show );
void toShowData( const ShowRecordV1 & rec, ShowData & show );

/*
  The fields of the parameter records, in their stored order. A field
  without a parameter name (the derived and positional ones of the server
  record) has name null and the value a text message conversion fills in.
*/
enum class FieldKind {
    REAL,  //!< long real, 4 bytes
    INT,  //!< 16-bit integer
    BOOL,  //!< 16-bit bool
    INT32,  //!< plain 32-bit integer
};

struct ParamField {
    const char * name;
    FieldKind kind;
    std::size_t offset;
    double fixed_value;  //!< for unnamed fields
};

//! the 118 fields of the server-parameter record
const std::vector< ParamField > & serverParamFields();
//! the 24 fields of the player-parameter record that the text forms carry
const std::vector< ParamField > & playerParamFields();
//! the 12 fields of the player-type record that the text forms carry
const std::vector< ParamField > & playerTypeFields();

}  // namespace rcg
}  // namespace dova

#endif
