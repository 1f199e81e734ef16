// A text in the code rather than in the table: 卡 in this comment is fine.
const char* cardName() { return "未知卡"; }
