#pragma once
// Record types, flags and enumerations of EMF+ (GDI+ drawing records carried in EMF comments).
#include <QtGlobal>

namespace vl::mf::plus {

constexpr quint32 CommentIdentifier = 0x2B464D45u;  // "EMF+"

enum Record : quint16 {
  Header = 0x4001,
  EndOfFile = 0x4002,
  Comment = 0x4003,
  GetDc = 0x4004,
  MultiFormatStart = 0x4005,
  MultiFormatSection = 0x4006,
  MultiFormatEnd = 0x4007,
  ObjectRecord = 0x4008,
  Clear = 0x4009,
  FillRects = 0x400A,
  DrawRects = 0x400B,
  FillPolygon = 0x400C,
  DrawLines = 0x400D,
  FillEllipse = 0x400E,
  DrawEllipse = 0x400F,
  FillPie = 0x4010,
  DrawPie = 0x4011,
  DrawArc = 0x4012,
  FillRegion = 0x4013,
  FillPath = 0x4014,
  DrawPath = 0x4015,
  FillClosedCurve = 0x4016,
  DrawClosedCurve = 0x4017,
  DrawCurve = 0x4018,
  DrawBeziers = 0x4019,
  DrawImage = 0x401A,
  DrawImagePoints = 0x401B,
  DrawString = 0x401C,
  SetRenderingOrigin = 0x401D,
  SetAntiAliasMode = 0x401E,
  SetTextRenderingHint = 0x401F,
  SetTextContrast = 0x4020,
  SetInterpolationMode = 0x4021,
  SetPixelOffsetMode = 0x4022,
  SetCompositingMode = 0x4023,
  SetCompositingQuality = 0x4024,
  Save = 0x4025,
  Restore = 0x4026,
  BeginContainer = 0x4027,
  BeginContainerNoParams = 0x4028,
  EndContainer = 0x4029,
  SetWorldTransform = 0x402A,
  ResetWorldTransform = 0x402B,
  MultiplyWorldTransform = 0x402C,
  TranslateWorldTransform = 0x402D,
  ScaleWorldTransform = 0x402E,
  RotateWorldTransform = 0x402F,
  SetPageTransform = 0x4030,
  ResetClip = 0x4031,
  SetClipRect = 0x4032,
  SetClipPath = 0x4033,
  SetClipRegion = 0x4034,
  OffsetClip = 0x4035,
  DrawDriverString = 0x4036,
  StrokeFillPath = 0x4037,
};

// Record flags.
enum RecordFlag : quint16 {
  FlagColor = 0x8000,       // S: the brush field holds an ARGB colour, not an object id
  FlagCompressed = 0x4000,  // C: 16-bit integer points and rectangles
  FlagClosed = 0x2000,      // L (DrawLines) / W (FillClosedCurve, winding) / A (transforms, append)
  FlagRelative = 0x0800,    // P: points relative to the previous one
  FlagContinued = 0x8000,   // C of Object records: the object goes on in the next record
};

enum ObjectType {
  NoObject = 0,
  BrushObject,
  PenObject,
  PathObject,
  RegionObject,
  ImageObject,
  FontObject,
  StringFormatObject,
  ImageAttributesObject,
  CustomLineCapObject
};

enum BrushType { SolidBrush = 0, HatchBrush, TextureBrush, PathGradientBrush, LinearGradientBrush };

enum BrushDataFlag : quint32 {
  BrushPath = 0x01,
  BrushTransform = 0x02,
  BrushPresetColors = 0x04,
  BrushBlendFactorsH = 0x08,
  BrushBlendFactorsV = 0x10,
  BrushFocusScales = 0x40,
};

enum PenDataFlag : quint32 {
  PenTransform = 0x0001,
  PenStartCap = 0x0002,
  PenEndCap = 0x0004,
  PenJoin = 0x0008,
  PenMiterLimit = 0x0010,
  PenLineStyle = 0x0020,
  PenDashedLineCap = 0x0040,
  PenDashedLineOffset = 0x0080,
  PenDashedLine = 0x0100,
  PenNonCenter = 0x0200,
  PenCompoundLine = 0x0400,
  PenCustomStartCap = 0x0800,
  PenCustomEndCap = 0x1000,
};

enum WrapMode { WrapTile = 0, WrapTileFlipX, WrapTileFlipY, WrapTileFlipXY, WrapClamp };

enum Unit { UnitWorld = 0, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };

enum CombineMode { CombineReplace = 0, CombineIntersect, CombineUnion, CombineXor, CombineExclude, CombineComplement };

enum PathPointFlag : quint32 { PathRelative = 0x0800, PathRle = 0x1000, PathCompressed = 0x4000 };

enum RegionNodeType : quint32 {
  NodeAnd = 1,
  NodeUnion,
  NodeXor,
  NodeExclude,
  NodeComplement,
  NodeRect = 0x10000000,
  NodePath = 0x10000001,
  NodeEmpty = 0x10000002,
  NodeInfinite = 0x10000003,
};

// The highest id of the object table.
constexpr int MaxObjectId = 63;

}  // namespace vl::mf::plus
