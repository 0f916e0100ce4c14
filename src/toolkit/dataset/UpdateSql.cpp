#include "toolkit/dataset/UpdateSql.h"
