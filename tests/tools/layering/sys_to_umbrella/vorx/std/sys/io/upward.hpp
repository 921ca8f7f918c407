#include "vorx/vorx.hpp"
