// The library's interface for persisting instanced templates. Nothing in the
// game uses it yet, so only the interface is declared: a component that
// implements it chooses its own key layout and stored format.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Orvo {

// A template by name, and the id its saved instances are filed under.
struct NameTemplateMap {
  std::string nameId;
  std::string templateName;  // "stages/thief1"

  const std::string& NameId() const { return nameId; }
  void Initialize() { nameId = templateName; }
};

namespace Persistence {

class IPersistenceIdentifiable {
 public:
  virtual ~IPersistenceIdentifiable() = default;
  virtual int GetPersistenceId() const = 0;
  virtual void SetPersistenceId(int persistenceId) = 0;
};

// T: the live object type; M: its saved model.
template <class T, class M>
class LoadNSaver : public engine::Component {
 public:
  bool loadOnStart = false;
  std::vector<NameTemplateMap> map;
  std::string prefKeySaveNumberOf;
  std::string prefixNameId;
  std::string prefixData;

  virtual void LoadFromSave() = 0;
  virtual void Save(T& obj) = 0;
  virtual int GetNewPersistenceId() = 0;

 protected:
  virtual T* CreateObject(const NameTemplateMap& entry) = 0;
  virtual void SetObject(T& loadedObj, const M& model) = 0;
  virtual void SetModel(M& saveModel, const T& obj) = 0;
};

}  // namespace Persistence
}  // namespace Orvo
