#include "toolkit/dataset/MemData.h"
