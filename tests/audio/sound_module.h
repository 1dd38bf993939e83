#pragma once
// A module file with a "Sons" table written by the module writer: events in storage order
// that differs from the order of the index "ACTION", each with a wave blob.
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "audio/wave_format.h"
#include "engine/cp1252.h"
#include "engine/writer/orvanto_writer.h"
#include "engine/writer/table_writer.h"

namespace vltest {

// (event, PCM bytes) pairs; every sound is mono 16-bit 22050 Hz filled with the event's first letter.
inline std::vector<std::uint8_t> buildSoundModule(const std::vector<std::pair<std::string, int>> &events) {
  using C = vl::OrvantoColumnLayout;
  vl::OrvantoTableContents sons;
  sons.name = "Sons";
  sons.columns = {C::String("ACTION", 20), C::String("TOPIC", 30), C::Fixed("IMAGE", vl::orv::ctInteger),
                  C::String("DESCRIP", 100), C::Blob("FILE")};
  for (const auto &[event, bytes] : events) {
    std::string wave =
        vl::waveHeader({1, 22050, 16}, static_cast<std::uint32_t>(bytes)) + std::string(size_t(bytes), event[0]);
    sons.records.push_back({event, vl::utf8ToCp1252("Navegação"), std::int64_t{0}, "Evento " + event, wave});
  }
  sons.indexes = {vl::OrvantoIndexLayout{"ACTION", {{"ACTION", 0}}, 0x02}};
  vl::OrvantoModuleWriter writer;
  writer.setGuid({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  vl::OrvantoModuleProperties properties;
  properties.title = "Sons";
  properties.version = vl::OrvantoModuleWriter::packVersion(1, 0, 0, 1);
  writer.setProperties(properties);
  vl::addTable(writer, sons);
  return writer.build();
}

}  // namespace vltest
