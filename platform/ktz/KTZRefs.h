// Holding references on counted objects in plain pointer fields: the replace-and-retain step
// every record of the plug-in framework uses for its presets, controllers and contexts.
#pragma once

// Retains next (when not null) before releasing the held object, then stores next: setting
// the object already held keeps it alive.
template <class T>
void KTZReplaceRef(T*& held, T* next) {
  if (next) next->AddRef();
  if (held) held->Release();
  held = next;
}
