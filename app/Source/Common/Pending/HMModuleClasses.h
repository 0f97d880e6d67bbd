// Names of the module classes whose subsystems have not landed: the browse, edit, resize, light
// browser, HDR and watermark modules. Each real module replaces its name here when it lands.
#pragma once

class BRPlugin;
class PCPlugin;
class GDPlugin;
class BRHDRPlugin;
class HMWatermarkPlugin;
