// The process-wide product registry: one product per row of the product table, filed by
// key and version, and the lookups the C interface offers.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>

#include "BaseProduct.h"
#include "CBaseCore.h"

class BaseProductMgr : public CBaseCore {
 public:
  // Built on first use (once, whatever the threads); lives until the process ends.
  static BaseProductMgr& GetSharedInstance();

  // Creates the products of the table; 0.
  int Initialize();
  // The product filed under name + version (null: "2023"), or null.
  BaseProduct* GetProduct(CFStringRef name, CFStringRef version) const;
  // The first product in table order with the id and the version (ignoring case), or null.
  BaseProduct* GetProductByID(QVProductIDType id, CFStringRef version) const;
  // The first product in table order with that module identifier (case-sensitive), or null.
  BaseProduct* GetProductWithKTZPluginID(CFStringRef pluginID) const;
  // The product a port file or hand-over file names: GetProduct(name, null), else the first
  // product in table order whose key is name (the key "Vintrel" has only version "10").
  BaseProduct* GetProductForFileName(CFStringRef name) const;
  // New arrays of products in table order: all, or those whose shared data folder exists.
  CFArrayRef GetProductsCopy() const;
  CFArrayRef GetActiveProductsCopy() const;

 private:
  BaseProductMgr();
  ~BaseProductMgr() override;
  CFMutableDictionaryRef fProducts = nullptr;  // registry key -> product
  CFMutableArrayRef fProductList = nullptr;    // table order
  CFMutableArrayRef fKeys = nullptr;           // the rows' keys, in table order
};
