// Chinese in comments only: 未知卡.
/* A block comment over lines,
   未命名设备 */
const char* cardName() { return "\xCE\xB4\xD6\xAA\xBF\xA8"; }  // 未知卡
