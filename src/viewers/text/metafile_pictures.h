#pragma once
// WMF and EMF pictures inside topic texts: the RTF reader draws them with the metafile renderer.
namespace vl {

// Makes every RTF reader of the program draw metafile pictures. Call once at start-up.
void installMetafilePictures();

}  // namespace vl
