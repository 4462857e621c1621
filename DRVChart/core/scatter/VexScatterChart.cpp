#include "scatter/VexScatterChart.h"
