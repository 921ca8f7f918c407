#include <string.h>
#include <unistd.h>
