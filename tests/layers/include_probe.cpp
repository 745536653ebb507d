// Compiled, never linked, by the layer tests: with one layer's include paths it builds only when
// that layer may see PROBE_HEADER.
#include PROBE_HEADER
