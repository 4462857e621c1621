#pragma once

#include "base/VexExceptions.h"

// The data model's own exceptions, each carrying only its message.
// EVexDataCorrupt, shared with the readers of the foundation, is declared there.

// A data file that cannot be read.
VEX_DECLARE_EXCEPTION(EErrorReadingVexFile, EVexError);
// A variable read or written as a kind it does not support.
VEX_DECLARE_EXCEPTION(EVexInvalidVarAccess, EVexError);
// A variable type code or class name that names no variable class.
VEX_DECLARE_EXCEPTION(EVexUnknownVariableType, EVexError);
// The data set and a view of it have gone out of step.
VEX_DECLARE_EXCEPTION(EVexDataNotSynced, EVexError);
// An object taken as a class it is not (a vector partner that is no numeric variable).
VEX_DECLARE_EXCEPTION(EInvalidCast, EVexError);
