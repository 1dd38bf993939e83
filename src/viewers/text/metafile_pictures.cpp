#include "viewers/text/metafile_pictures.h"

#include "formats/metafile/metafile.h"
#include "formats/rtf/rtf_metafile.h"

namespace vl {

void installMetafilePictures() {
  setRtfMetafileRasterizer([](const RtfMetafile &metafile, QSize pixelSize) {
    return renderMetafileImage(metafile.bytes, pixelSize, Qt::white);
  });
}

}  // namespace vl
