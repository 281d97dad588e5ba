#pragma once
// GenericBlueprintReaderByRow<TKey, TRecord>: a keyed table filled from all rows of its CSV
// file (see BlueprintByRow and BlueprintRecordReader for how rows become records). Derive a
// table class from it, register it with AddBlueprintTable (BlueprintClassBuilder.h) and read
// it through the map's own operations or GetDataById.
//
// Deserialize empties the table, then adds every data row in file order; the first failing row
// stops the reading with its error and the rows before it stay. GetDataById of an absent key
// throws KeyNotFoundError "Blueprint <table short name> doesn't contain Id <key>".
// Filled on one worker thread, read on the main thread after loading has completed.
#include <string>
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintByRow.h"
#include "framework/Scripts/Quellspan/BlueprintReader/IGenericBlueprintReader.h"

namespace Quellspan::BlueprintReader {

template <class TKey, class TRecord>
class GenericBlueprintReaderByRow : public BlueprintByRow<TKey, TRecord>,
                                    public IGenericBlueprintReader {
public:
    void Deserialize(std::string_view rawCsv) override {
        this->CleanUp();
        Converter::CsvReader reader(rawCsv);
        while (reader.Read()) this->Add(reader.Row());
    }

    virtual std::shared_ptr<TRecord> GetDataById(const TKey& id) const {
        if (auto record = this->Find(id)) return record;
        throw Platform::KeyNotFoundError("Blueprint " + ShortName() + " doesn't contain Id " +
                                         this->KeyText(id));
    }
    std::shared_ptr<TRecord> operator[](const TKey& key) const { return GetDataById(key); }

    RawData SerializeToRawData() { return this->ToRawData(true); }

private:
    std::string ShortName() const {
        if (const auto* info = Platform::Registry::Instance().Find(typeid(*this))) {
            return info->ShortName();
        }
        return Platform::Registry::TypeDisplayName(typeid(*this));
    }
};

}  // namespace Quellspan::BlueprintReader
