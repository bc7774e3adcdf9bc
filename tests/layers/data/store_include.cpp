// stops with: layer_guard/data/store/phones.h
// stops with: includes no header of a layer above its own
#include "store/phones.h"
