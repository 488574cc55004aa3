// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(SecToMinOperator)
OPERATE_PLACEHOLDER(SecToHourOperator)
OPERATE_PLACEHOLDER(SecToDayOperator)
OPERATE_PLACEHOLDER(SecToWeekOperator)
OPERATE_PLACEHOLDER(MinToSecOperator)
OPERATE_PLACEHOLDER(MinToHourOperator)
OPERATE_PLACEHOLDER(MinToDayOperator)
OPERATE_PLACEHOLDER(MinToWeekOperator)
OPERATE_PLACEHOLDER(HourToSecOperator)
OPERATE_PLACEHOLDER(HourToMinOperator)
OPERATE_PLACEHOLDER(HourToDayOperator)
OPERATE_PLACEHOLDER(HourToWeekOperator)
OPERATE_PLACEHOLDER(DayToSecOperator)
OPERATE_PLACEHOLDER(DayToMinOperator)
OPERATE_PLACEHOLDER(DayToHourOperator)
OPERATE_PLACEHOLDER(DayToWeekOperator)
OPERATE_PLACEHOLDER(WeekToSecOperator)
OPERATE_PLACEHOLDER(WeekToMinOperator)
OPERATE_PLACEHOLDER(WeekToHourOperator)
OPERATE_PLACEHOLDER(WeekToDayOperator)

}  // namespace engine
