// The packages layer starts empty; each package adds its sources to this target.
namespace dm::packages {
int LayerAnchor() { return 0; }
}  // namespace dm::packages
