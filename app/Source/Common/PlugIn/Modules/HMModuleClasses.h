// Names of the module classes whose subsystems have not landed: the resize and watermark
// modules and the browse module's. Each real module replaces its name here when it lands.
#pragma once

class BRPlugin;
class HMWatermarkPlugin;
