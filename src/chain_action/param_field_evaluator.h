// ParamFieldEvaluator: the chain score the player installs
#ifndef CHAIN_ACTION_PARAM_FIELD_EVALUATOR_H
#define CHAIN_ACTION_PARAM_FIELD_EVALUATOR_H

#include "field_evaluator.h"
#include "predict_player_object.h"

#include <dova/geom/vector_2d.h>

#include <vector>

/*!
  \brief the evaluator the player installs: the value of the situation at
  the end of the chain, less a cost for the chain's length, its cycles and
  close opponents on the way, times a factor chosen by the first action.
  Stateless; what it reads comes from the states, the path and the world
  model the states were built from.
 */
class ParamFieldEvaluator
    : public FieldEvaluator {
public:
    ParamFieldEvaluator();
    ~ParamFieldEvaluator() override;

    double operator()( const PredictState & state,
                       const std::vector< ChainStep > & path ) const override;
};

// the parts of the value, for the evaluator's own use and its tests

//! the end state's value with the chain's costs, before the factor
double evaluate_chain( const PredictState & state,
                       const std::vector< ChainStep > & path );

double get_chain_length_penalty( const std::vector< ChainStep > & path,
                                 const PredictState & state );

//! how much room the nearest opponent leaves around point after extra cycles
double get_safety_distance( const PredictState & state,
                            const dova::Vector2D & point,
                            const long extra_cycles );

//! the value of a situation
double evaluate_state( const PredictState & state );

//! open space in front of the holder
bool is_free_ahead( const PredictState & state,
                    const PredictPlayerObject * holder );

#endif
