#include "vorx/core/base/types.hpp"
