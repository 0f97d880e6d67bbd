// Placeholder for the layered document until the layered document model lands: the signal
// hub only passes its address along.
#pragma once

class HMDoc {};
