#pragma once
// AggPathStorage: the vector library's path storage under the name the engine's headers can
// declare ahead, so that Shape2DPath::AppendToAggPath keeps the library out of every header that
// names a path. Only code in shapes/ includes this one.

#include <agg_path_storage.h>

class AggPathStorage : public agg::path_storage {};
