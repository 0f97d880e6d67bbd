// Placeholder for the layered document's layer until the layered document model lands: the
// signal hub only passes its address along.
#pragma once

class HMLayer {};
