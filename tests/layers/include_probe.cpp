// Includes one header as a module would: the layer tests build it against a module's own
// libraries only, expecting a header of a module above it not to be found.
#include BRANNOC_PROBE_HEADER
